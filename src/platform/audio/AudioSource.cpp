/*
 * Passes a component's sound settings to the engine's audio backend, which answers whether the
 * main sound plays. Play and PlayOneShot also report an end time through Sounds, which only ever
 * moves the bus's end later. One-shots are invisible to isPlaying, so m_OneShotsEnd tracks them
 * here.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/services/Trace.h"

namespace ym {

namespace {
float ClampVolume(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}  // NaN reads as silence
}  // namespace

void AudioSource::setVolume(float volume) {
    const float v = ClampVolume(volume);
    if (v == m_Volume) return;
    m_Volume = v;
    if (isPlaying()) Engine::Current().audio().SetVolume(id(), m_Volume);
}

void AudioSource::Play() {
    if (!m_Clip || !CanPlay()) return;
    Engine& engine = Engine::Current();
    engine.audio().Play(id(), m_Clip, m_Volume, m_Loop, m_Bus);
    engine.audio().Sounds(m_Bus, engine.time().unscaledTime + m_Clip->duration());
    if (Trace::enabled()) Trace::Record("sound", sceneObject().name(), m_Clip->name());
}

void AudioSource::Stop() {
    Engine::Current().audio().Stop(id());
    m_OneShotsEnd = 0.0;
}

bool AudioSource::isPlaying() const {
    return Engine::Current().audio().IsPlaying(id());
}

void AudioSource::PlayOneShot(AudioClipRef clip, float volumeScale) {
    if (!clip || !CanPlay()) return;
    Engine& engine = Engine::Current();
    // The max keeps the latest end: a 2 s one-shot at time 10 followed by a 0.5 s one at 11 leaves
    // 12, not 11.5.
    m_OneShotsEnd = std::max(m_OneShotsEnd, engine.time().unscaledTime + clip->duration());
    engine.audio().PlayOneShot(id(), clip, ClampVolume(m_Volume * volumeScale), m_Bus);
    engine.audio().Sounds(m_Bus, m_OneShotsEnd);
    if (Trace::enabled()) Trace::Record("sound", sceneObject().name(), clip->name());
}

void AudioSource::OnStart() {
    if (m_PlayOnAwake) Play();
}

void AudioSource::OnDestroy() {
    // Both tests are needed, since one-shots can outlast the main sound.
    if (isPlaying() || Engine::Current().time().unscaledTime < m_OneShotsEnd) Stop();
}

}  // namespace ym
