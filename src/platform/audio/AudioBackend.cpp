/*
 * Logs each sound request as an event and models a source's main sound as one voice, without
 * producing audio. Play replaces the voice, Stop erases it, and IsPlaying compares its start time
 * with the engine's clock. One-shots are logged but get no voice. A voice that has run out stays
 * listed until the next Play or Stop of its source, so finding one does not mean it still sounds.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"

namespace ym {

namespace {

int64_t CurrentFrame() {
    return Engine::HasCurrent() ? Engine::Current().time().frameCount : 0;
}
double CurrentRealTime() {
    return Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0;
}

// The name is copied into the event when it is recorded, so the log stays readable after the
// object is gone. An id that resolves to neither kind gives an empty name.
std::string NameOf(ObjectId source) {
    Object* object = Object::Resolve(source);
    if (auto* component = dynamic_cast<Component*>(object)) return component->sceneObject().name();
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) return sceneObject->name();
    return {};
}

// Frame times add up in steps that are not exact in binary, so the end is allowed a hair of slack.
constexpr double kEndSlack = 1e-6;

}  // namespace

void RecordingAudioBackend::Play(ObjectId source, const AudioClipRef& clip, float volume, bool loop,
                                 AudioBus bus) {
    // The old voice goes before the clip is checked, so a null clip ends the main sound and is
    // logged with an empty clip name.
    std::erase_if(m_Voices, [&](const Voice& v) { return v.source == source; });
    if (clip) m_Voices.push_back(Voice{source, clip, CurrentRealTime(), loop});
    Record(source, Event::Kind::Play, clip.get(), volume, loop, false, bus);
}

void RecordingAudioBackend::PlayOneShot(ObjectId source, const AudioClipRef& clip, float volume,
                                        AudioBus bus) {
    Record(source, Event::Kind::Play, clip.get(), volume, false, true, bus);
}

void RecordingAudioBackend::Stop(ObjectId source) {
    const Voice* voice = FindVoice(source);
    // Must come before the erase, because voice points into m_Voices.
    Record(source, Event::Kind::Stop, voice && IsPlaying(source) ? voice->clip.get() : nullptr, 0.0f, false,
           false);
    std::erase_if(m_Voices, [&](const Voice& v) { return v.source == source; });
}

void RecordingAudioBackend::SetVolume(ObjectId source, float volume) {
    const Voice* voice = FindVoice(source);
    Record(source, Event::Kind::Volume, voice ? voice->clip.get() : nullptr, volume, voice && voice->loop,
           false);
}

bool RecordingAudioBackend::IsPlaying(ObjectId source) const {
    const Voice* voice = FindVoice(source);
    if (!voice) return false;
    if (voice->loop) return voice->clip->duration() > 0.0f;
    // A 0.5 s clip started at 2.0 ends at 2.499999, so a clock reading 2.4999995 after many added
    // steps already counts as finished.
    return CurrentRealTime() < voice->startTime + voice->clip->duration() - kEndSlack;
}

int RecordingAudioBackend::Count(Event::Kind kind, std::string_view objectName) const {
    return static_cast<int>(std::count_if(m_Events.begin(), m_Events.end(), [&](const Event& e) {
        return e.kind == kind && e.objectName == objectName;
    }));
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::FindVoice(ObjectId source) const {
    auto it =
        std::find_if(m_Voices.begin(), m_Voices.end(), [&](const Voice& v) { return v.source == source; });
    return it == m_Voices.end() ? nullptr : &*it;
}

void RecordingAudioBackend::Record(ObjectId source, Event::Kind kind, const AudioClip* clip, float volume,
                                   bool loop, bool oneShot, AudioBus bus) {
    m_Events.push_back(Event{CurrentFrame(), NameOf(source), clip ? clip->name() : std::string(), kind,
                             volume, loop, oneShot, bus});
}

}  // namespace ym
