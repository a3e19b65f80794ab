#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"

namespace ym {

// What a sound belongs to: the game's effects or its music. Each has its own mute (the settings'
// Sound and Music switches) and its own gain, by which the music steps back under the effects.
enum class AudioBus { Effects = 0, Music = 1 };
inline constexpr int kAudioBusCount = 2;

// Plays sounds for AudioSource components, each source named by its object id. A source has one main
// sound (started by Play, which replaces what it had) and any number of one-shots laid over it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` from its beginning as the main sound of `source`.
    virtual void Play(ObjectId source, const AudioClipRef& clip, float volume, bool loop,
                      AudioBus bus = AudioBus::Effects) = 0;
    // Plays `clip` once over whatever the source plays; it ends by itself or with Stop.
    virtual void PlayOneShot(ObjectId source, const AudioClipRef& clip, float volume,
                             AudioBus bus = AudioBus::Effects) = 0;
    // Stops every sound of the source.
    virtual void Stop(ObjectId source) = 0;
    // Changes the volume of the source's main sound.
    virtual void SetVolume(ObjectId source, float volume) = 0;
    // Whether the source's main sound is still playing: a looping one until stopped, another one until
    // its clip's length of real time has passed.
    virtual bool IsPlaying(ObjectId source) const = 0;

    // A bus's mute: its sounds keep their timing but are not heard.
    bool muted(AudioBus bus) const { return m_Buses[Index(bus)].muted; }
    virtual void setMuted(AudioBus bus, bool muted) { m_Buses[Index(bus)].muted = muted; }
    // A bus's gain, 0..1, over every sound's own volume.
    float gain(AudioBus bus) const { return m_Buses[Index(bus)].gain; }
    virtual void setGain(AudioBus bus, float gain) { m_Buses[Index(bus)].gain = gain; }

    // The real time until which a sound of the bus plays, as far as the sounds started tell.
    double soundingUntil(AudioBus bus) const { return m_Buses[Index(bus)].soundingUntil; }
    void Sounds(AudioBus bus, double until) {
        double& end = m_Buses[Index(bus)].soundingUntil;
        if (until > end) end = until;
    }

protected:
    static std::size_t Index(AudioBus bus) { return static_cast<std::size_t>(bus); }

private:
    struct Bus {
        bool muted = false;
        float gain = 1.0f;
        double soundingUntil = 0.0;
    };
    std::array<Bus, kAudioBusCount> m_Buses;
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
        AudioBus bus = AudioBus::Effects;
    };

    void Play(ObjectId source, const AudioClipRef& clip, float volume, bool loop,
              AudioBus bus = AudioBus::Effects) override;
    void PlayOneShot(ObjectId source, const AudioClipRef& clip, float volume,
                     AudioBus bus = AudioBus::Effects) override;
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
                bool oneShot, AudioBus bus = AudioBus::Effects);

    std::vector<Voice> m_Voices;
    std::vector<Event> m_Events;
};

}  // namespace ym
