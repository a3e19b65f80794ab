#include "game/MusicPlayer.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

namespace ym {

void MusicPlayer::OnCreate() {
    // One tune for the whole run, going on across level loads.
    sceneObject().SetKeepAlive();
}

void MusicPlayer::OnStart() {
    if (AudioSource* source = m_Source.get()) {
        source->setBus(AudioBus::Music);
        source->setLoop(true);
        source->Play();
    }
}

void MusicPlayer::OnUpdate() {
    Engine& engine = Engine::Current();
    AudioBackend& audio = engine.audio();
    // Effects that are not heard (the Sound switch off) leave the music as it is.
    const bool effects = !audio.muted(AudioBus::Effects) &&
                         audio.soundingUntil(AudioBus::Effects) > engine.time().unscaledTime;
    const float target = effects ? kDucked : 1.0f;
    const float gain = audio.gain(AudioBus::Music);
    if (gain == target) return;
    const float k = 1.0f - std::exp(-engine.time().unscaledDeltaTime * 3.0f / kGlideSeconds);
    // Close enough to land on it: the glide ends instead of creeping on for ever.
    const float next = std::abs(target - gain) < 0.01f ? target : gain + (target - gain) * k;
    audio.setGain(AudioBus::Music, next);
}

}  // namespace ym
