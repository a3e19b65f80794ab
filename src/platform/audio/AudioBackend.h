#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"

namespace ym {

// Plays sounds for AudioSource components, each source named by its object id. A source has one main
// sound (started by Play, which replaces what it had) and any number of one-shots laid over it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` from its beginning as the main sound of `source`.
    virtual void Play(ObjectId source, const AudioClipRef& clip, float volume, bool loop) = 0;
    // Plays `clip` once over whatever the source plays; it ends by itself or with Stop.
    virtual void PlayOneShot(ObjectId source, const AudioClipRef& clip, float volume) = 0;
    // Stops every sound of the source.
    virtual void Stop(ObjectId source) = 0;
    // Changes the volume of the source's main sound.
    virtual void SetVolume(ObjectId source, float volume) = 0;
    // Whether the source's main sound is still playing: a looping one until stopped, another one until
    // its clip's length of real time has passed.
    virtual bool IsPlaying(ObjectId source) const = 0;

    // Master mute: sounds keep their timing but are not heard.
    bool muted() const { return m_Muted; }
    virtual void setMuted(bool muted) { m_Muted = muted; }

private:
    bool m_Muted = false;
};

// Keeps every request it gets (headless runs and tests) and answers IsPlaying from the engine's real
// time, so that the answers do not depend on the machine.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Event {
        enum class Kind { Play, Stop, Volume };

        int64_t frame = 0;       // the engine frame in which it was asked
        std::string objectName;  // the name of the source's scene object
        std::string clipName;    // the clip played, or for Stop and Volume the main clip then playing
        Kind kind = Kind::Play;
        float volume = 0.0f;  // for Stop, 0
        bool loop = false;
        bool oneShot = false;
    };

    void Play(ObjectId source, const AudioClipRef& clip, float volume, bool loop) override;
    void PlayOneShot(ObjectId source, const AudioClipRef& clip, float volume) override;
    void Stop(ObjectId source) override;
    void SetVolume(ObjectId source, float volume) override;
    bool IsPlaying(ObjectId source) const override;

    const std::vector<Event>& events() const { return m_Events; }
    // The number of events of this kind asked for by sources on objects with this name.
    int Count(Event::Kind kind, std::string_view objectName) const;
    // Forgets the events; sounds that are playing go on.
    void Clear() { m_Events.clear(); }

private:
    struct Voice {
        ObjectId source;
        AudioClipRef clip;
        double startTime = 0.0;  // real time
        bool loop = false;
    };

    const Voice* FindVoice(ObjectId source) const;
    void Record(ObjectId source, Event::Kind kind, const AudioClip* clip, float volume, bool loop,
                bool oneShot);

    std::vector<Voice> m_Voices;
    std::vector<Event> m_Events;
};

}  // namespace ym
