/*
 * Turns clips into SDL_mixer chunks and keeps one record per mixer channel, so that calls naming a
 * source can find the channels it sounds on. Play and PlayOneShot take a chunk from ChunkFor, then
 * a channel from FreeChannel, and hand both to Start. Volume, mute and gain changes update a
 * record or the base class's bus state first, then ApplyVolume combines the two for the mixer. A
 * record stays when its sound ends by itself, so whether a channel still sounds is asked of the
 * mixer.
 */
#include "platform/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/SdlAudioDevice.h"
#include "platform/services/Log.h"

namespace ym {

namespace {

// Scales 0..1 to the mixer's 0..128, clamping first: 0.5 gives 64, and 1.7 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend(const SdlAudioDevice& device) {
    if (!device.isOpen()) return;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return;
    m_Frequency = frequency;
    m_Format = format;
    m_DeviceChannels = channels;
    // The records are sized by what the mixer really allocated, so that an index into m_Channels
    // is also a valid channel number.
    const int allocated = Mix_AllocateChannels(kChannels);
    m_Channels.assign(static_cast<std::size_t>(std::max(allocated, 0)), Channel{});
    m_Active = !m_Channels.empty();
    Mix_HaltChannel(-1);
    Mix_MasterVolume(MIX_MAX_VOLUME);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // The chunks point into the byte buffers of m_Clips, so all sounds stop before either is
    // freed.
    if (m_Active) Mix_HaltChannel(-1);
    for (Converted& c : m_Clips)
        if (c.chunk) Mix_FreeChunk(c.chunk);
}

bool SdlMixerAudioBackend::Convert(const AudioClip& clip, std::vector<uint8_t>& out) const {
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.sampleRate(), m_Format,
                                                 static_cast<Uint8>(m_DeviceChannels), m_Frequency);
    if (!stream) {
        Log::Error("audio: cannot convert \"" + clip.name() + "\" to the device's format: " + SDL_GetError());
        return false;
    }
    // The resampler keeps the last few milliseconds back even when flushed: silence after the clip
    // pushes them out, and the result is cut to the clip's own length.
    const std::vector<float>& samples = clip.samples();
    // A tenth of a second of silence and a little more: 4474 zero samples at 44100 Hz.
    const std::vector<float> tail(static_cast<std::size_t>(clip.sampleRate() / 10 + 64), 0.0f);
    bool ok =
        SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float))) == 0 &&
        SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size() * sizeof(float))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(std::max(SDL_AudioStreamAvailable(stream), 0)));
        const int got =
            out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        ok = got >= 0;
        const auto frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(m_Format) / 8 * m_DeviceChannels);
        // The clip's length in device frames: 11025 samples at 22050 Hz become 22050 frames at
        // 44100 Hz, or 88200 bytes in 16-bit stereo. What the silent tail added beyond that is cut
        // off.
        const auto frames = static_cast<std::size_t>(
            std::llround(static_cast<double>(samples.size()) * m_Frequency / clip.sampleRate()));
        out.resize(std::min(static_cast<std::size_t>(std::max(got, 0)), frames * frameBytes));
    }
    if (!ok) Log::Error("audio: converting \"" + clip.name() + "\" failed: " + SDL_GetError());
    SDL_FreeAudioStream(stream);
    return ok;
}

// Clips are matched by address, so two clips with equal samples are converted separately. Refusing
// a rate of 0 or less here also keeps Convert from dividing by zero.
Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const AudioClipRef& clip) {
    if (!clip || clip->sampleCount() == 0 || clip->sampleRate() <= 0) return nullptr;
    for (const Converted& c : m_Clips)
        if (c.clip.get() == clip.get()) return c.chunk;
    Converted& converted = m_Clips.emplace_back();
    converted.clip = clip;
    // A clip that fails stays in the list without a chunk, so that it is not tried (and logged) again.
    if (Convert(*clip, converted.bytes) && !converted.bytes.empty()) {
        // The chunk refers to these bytes without copying them, so the buffer must not be resized
        // or replaced while the chunk lives.
        converted.chunk =
            Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size()));
        if (!converted.chunk) Log::Error("audio: cannot load \"" + clip->name() + "\": " + Mix_GetError());
    }
    return converted.chunk;
}

// The first idle channel wins. Otherwise the one-shot with the lowest start number is halted:
// among a main sound numbered 3 and one-shots 7 and 5, number 5 goes. Main sounds are not cut, so
// the result is -1 when they hold every channel.
int SdlMixerAudioBackend::FreeChannel() {
    int oldest = -1;
    for (std::size_t i = 0; i < m_Channels.size(); ++i) {
        const int channel = static_cast<int>(i);
        if (!Mix_Playing(channel)) return channel;
        if (!m_Channels[i].main &&
            (oldest < 0 || m_Channels[i].started < m_Channels[static_cast<std::size_t>(oldest)].started))
            oldest = channel;
    }
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
}

// Play clears a source's old main record before making a new one, so there is at most one to find.
// It may belong to a sound that has already ended.
int SdlMixerAudioBackend::MainChannel(ObjectId source) const {
    for (std::size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].main && m_Channels[i].source == source) return static_cast<int>(i);
    return -1;
}

void SdlMixerAudioBackend::ApplyVolume(int channel) const {
    const Channel& c = m_Channels[static_cast<std::size_t>(channel)];
    // The product is clamped, not its factors: volume 0.5 at gain 0.5 gives step 32, and volume 2
    // at gain 0.5 gives the full 128.
    Mix_Volume(channel, muted(c.bus) ? 0 : MixVolume(c.volume * gain(c.bus)));
}

void SdlMixerAudioBackend::ApplyBus(AudioBus bus) const {
    if (!m_Active) return;
    // Cleared records carry the default bus, so the source is tested too, to pass over channels
    // with no sound of ours.
    for (std::size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].bus == bus && m_Channels[i].source) ApplyVolume(static_cast<int>(i));
}

void SdlMixerAudioBackend::Start(int channel, ObjectId source, Mix_Chunk* chunk, float volume, bool loop,
                                 bool main, AudioBus bus) {
    // The volume is set first, so that the sound does not start at the channel's last one.
    m_Channels[static_cast<std::size_t>(channel)] = Channel{source, main, ++m_Started, bus, volume};
    ApplyVolume(channel);
    // A loop count of -1 repeats without end and 0 plays once. If the mixer refuses, the record is
    // cleared so that the source does not appear to own the channel.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        m_Channels[static_cast<std::size_t>(channel)] = Channel{};
}

void SdlMixerAudioBackend::Play(ObjectId source, const AudioClipRef& clip, float volume, bool loop,
                                AudioBus bus) {
    if (!m_Active) return;
    // The old main sound stops before the new clip is looked at, so a clip that cannot be played
    // still silences it. Its channel is then idle for FreeChannel to find.
    if (const int previous = MainChannel(source); previous >= 0) {
        Mix_HaltChannel(previous);
        m_Channels[static_cast<std::size_t>(previous)] = Channel{};
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int channel = FreeChannel();
    if (channel >= 0) Start(channel, source, chunk, volume, loop, true, bus);
}

// Leaves the source's main sound and earlier one-shots playing, unless FreeChannel has to take a
// one-shot's channel.
void SdlMixerAudioBackend::PlayOneShot(ObjectId source, const AudioClipRef& clip, float volume,
                                       AudioBus bus) {
    if (!m_Active) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int channel = FreeChannel();
    if (channel >= 0) Start(channel, source, chunk, volume, false, false, bus);
}

// Ends the main sound and the one-shots of the source alike.
void SdlMixerAudioBackend::Stop(ObjectId source) {
    if (!m_Active) return;
    for (std::size_t i = 0; i < m_Channels.size(); ++i) {
        if (m_Channels[i].source != source) continue;
        Mix_HaltChannel(static_cast<int>(i));
        m_Channels[i] = Channel{};
    }
}

void SdlMixerAudioBackend::SetVolume(ObjectId source, float volume) {
    if (!m_Active) return;
    // One-shots keep the volume they started with.
    if (const int channel = MainChannel(source); channel >= 0) {
        m_Channels[static_cast<std::size_t>(channel)].volume = volume;
        ApplyVolume(channel);
    }
}

bool SdlMixerAudioBackend::IsPlaying(ObjectId source) const {
    if (!m_Active) return false;
    const int channel = MainChannel(source);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioBackend::setMuted(AudioBus bus, bool muted) {
    // The base class stores the new state first, because ApplyVolume reads it back through
    // muted().
    AudioBackend::setMuted(bus, muted);
    ApplyBus(bus);
}

void SdlMixerAudioBackend::setGain(AudioBus bus, float gain) {
    // The mixer has 128 steps: a gain gliding by less than one changes nothing it can play.
    const float before = this->gain(bus);
    AudioBackend::setGain(bus, gain);
    // Rounded steps are compared, not the size of the change: 0.500 to 0.503 stays at 64, while
    // 0.503 to 0.504 crosses to 65 and is applied.
    if (MixVolume(before) != MixVolume(gain)) ApplyBus(bus);
}

std::size_t SdlMixerAudioBackend::ConvertedBytes(const AudioClip& clip) const {
    for (const Converted& c : m_Clips)
        if (c.clip.get() == &clip) return c.bytes.size();
    return 0;
}

int SdlMixerAudioBackend::ChannelsOf(ObjectId source) const {
    if (!m_Active) return 0;
    int count = 0;
    for (std::size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].source == source && Mix_Playing(static_cast<int>(i))) ++count;
    return count;
}

}  // namespace ym
