#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/services/Log.h"

namespace ym {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;  // frames per mix; small enough for taps to sound at once
}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::TryOpen(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool SdlAudioDevice::Open() {
    if (m_Open) return true;
    std::string error;
    bool opened = TryOpen(error);
    if (!opened) {
        // No sound card: the dummy driver keeps the mixer (and every sound the game plays) working.
        Log::Info("audio: no device (" + error + "); trying the dummy driver");
        // Over SDL_AUDIODRIVER too, so that naming a driver that fails still ends on the dummy one;
        // the next open asks for the real drivers (or the one named) again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = TryOpen(error);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!opened) {
        Log::Info("audio: running silent (" + error + ")");
        return false;
    }
    m_Open = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    m_Driver = driver ? driver : "";
    Uint16 format = 0;
    Mix_QuerySpec(&m_Frequency, &format, &m_Channels);
    m_SampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
    Log::Info("audio: " + m_Driver + ", " + std::to_string(m_Frequency) + " Hz, " +
              std::to_string(m_Channels) + " channels");
    return true;
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (!m_Open || paused == m_Paused) return;
    m_Paused = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void SdlAudioDevice::Close() {
    if (!m_Open) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_Open = false;
    m_Paused = false;
    m_Driver.clear();
    m_Frequency = m_Channels = m_SampleBytes = 0;
}

}  // namespace ym
