#pragma once

#include <string>

namespace ym {

// The SDL_mixer output device. Opening falls back to SDL's "dummy" driver when there is no sound
// card (servers, CI), and the game goes on silent when even that fails: sound is never a reason
// not to run.
class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // True when a device (real or dummy) is open.
    bool Open();
    void Close();

    bool isOpen() const { return m_Open; }
    // Holds every sound where it is, for while the app is away (a hidden page plays on otherwise,
    // a looping sound for ever, since no frame comes to stop it); false lets them go on.
    void SetPaused(bool paused);
    bool paused() const { return m_Paused; }
    // The SDL audio driver in use ("pulseaudio", "dummy", ...); empty when closed.
    const std::string& driver() const { return m_Driver; }
    int frequency() const { return m_Frequency; }
    int channels() const { return m_Channels; }
    // Bytes of one sample of one channel in the device's format.
    int sampleBytes() const { return m_SampleBytes; }

private:
    bool TryOpen(std::string& error);

    bool m_Open = false;
    bool m_Paused = false;
    std::string m_Driver;
    int m_Frequency = 0;
    int m_Channels = 0;
    int m_SampleBytes = 0;
};

}  // namespace ym
