#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace ym {

class SdlAudioDevice;

// Plays AudioSource sounds through SDL_mixer. Each clip is converted once, the first time it plays,
// from its mono float samples at its own rate to the device's format, and kept. A source's main
// sound and each one-shot take a mixer channel of their own, so that stopping or changing the
// volume of one source touches no other; a channel's volume carries its bus's gain and mute. With no
// open device every call does nothing.
//
// Destroy it before the device closes: its chunks belong to the open mixer.
class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    explicit SdlMixerAudioBackend(const SdlAudioDevice& device);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void Play(ObjectId source, const AudioClipRef& clip, float volume, bool loop,
              AudioBus bus = AudioBus::Effects) override;
    void PlayOneShot(ObjectId source, const AudioClipRef& clip, float volume,
                     AudioBus bus = AudioBus::Effects) override;
    void Stop(ObjectId source) override;
    void SetVolume(ObjectId source, float volume) override;
    bool IsPlaying(ObjectId source) const override;
    void setMuted(AudioBus bus, bool muted) override;
    void setGain(AudioBus bus, float gain) override;

    // Whether sounds reach a device at all.
    bool active() const { return m_Active; }
    // Clips converted so far, and the bytes one of them takes in the device's format (0 if never played).
    std::size_t convertedClips() const { return m_Clips.size(); }
    std::size_t ConvertedBytes(const AudioClip& clip) const;
    // Mixer channels sounding for the source (its main sound and its one-shots).
    int ChannelsOf(ObjectId source) const;

private:
    struct Converted {
        AudioClipRef clip;  // kept, so that its address names it for as long as the chunk lives
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        ObjectId source;
        bool main = false;
        uint64_t started = 0;
        AudioBus bus = AudioBus::Effects;
        float volume = 0.0f;  // the sound's own, before its bus's gain and mute
    };

    Mix_Chunk* ChunkFor(const AudioClipRef& clip);
    bool Convert(const AudioClip& clip, std::vector<uint8_t>& out) const;
    // A channel nothing plays on; when all are busy, the one-shot that started first gives way.
    int FreeChannel();
    int MainChannel(ObjectId source) const;
    void Start(int channel, ObjectId source, Mix_Chunk* chunk, float volume, bool loop, bool main,
               AudioBus bus);
    // Sets the mixer's volume of a channel from its sound's volume and its bus.
    void ApplyVolume(int channel) const;
    void ApplyBus(AudioBus bus) const;

    bool m_Active = false;
    int m_Frequency = 0;
    uint16_t m_Format = 0;
    int m_DeviceChannels = 0;
    std::vector<Converted> m_Clips;
    std::vector<Channel> m_Channels;
    uint64_t m_Started = 0;
};

}  // namespace ym
