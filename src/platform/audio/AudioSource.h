#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace ym {

// A sound emitter on a scene object, played through the engine's audio backend. Its sounds stop when
// it is stopped or destroyed.
class AudioSource : public Component {
public:
    const AudioClipRef& clip() const { return m_Clip; }
    // The clip for the next Play; a sound already playing goes on with its clip.
    void setClip(AudioClipRef clip) { m_Clip = std::move(clip); }

    float volume() const { return m_Volume; }
    // Clamped to 0..1; reaches the sound that is playing at once.
    void setVolume(float volume);

    // Effects or music: which mute and gain the source's sounds go through. Takes effect at the
    // next Play.
    AudioBus bus() const { return m_Bus; }
    void setBus(AudioBus bus) { m_Bus = bus; }

    bool loop() const { return m_Loop; }
    // Takes effect at the next Play.
    void setLoop(bool loop) { m_Loop = loop; }

    // Whether the clip plays by itself when the source starts.
    bool playOnAwake() const { return m_PlayOnAwake; }
    void setPlayOnAwake(bool play) { m_PlayOnAwake = play; }

    // Plays the clip from its beginning, replacing the main sound. Nothing happens without a clip or
    // while the source is not active and enabled.
    void Play();
    // Stops every sound of this source, one-shots included.
    void Stop();
    // Whether the main sound is playing: a looping one until stopped, another one for its clip's
    // length of real time.
    bool isPlaying() const;
    // Plays `clip` once at volume() × volumeScale over whatever the source plays.
    void PlayOneShot(AudioClipRef clip, float volumeScale = 1.0f);

    void OnStart() override;
    void OnDestroy() override;

private:
    bool CanPlay() const { return isActiveAndEnabled() && !isDestroying(); }

    AudioClipRef m_Clip;
    float m_Volume = 1.0f;
    AudioBus m_Bus = AudioBus::Effects;
    bool m_Loop = false;
    bool m_PlayOnAwake = false;
    // Real time by which the last one-shot ends, so that destroying a silent source asks nothing.
    double m_OneShotsEnd = 0.0;
};

}  // namespace ym
