#pragma once

#include "platform/services/Vibrator.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace ym {

// Pulses through SDL: the first haptic device with a rumble (a phone's vibrator is one), else the
// rumble of the first game controller. Without either a pulse does nothing, silently: most desktops
// have no vibrator, and that is not an error.
class SdlVibrator : public Vibrator {
public:
    // Looks for a device; needs SDL started.
    SdlVibrator();
    ~SdlVibrator() override;
    SdlVibrator(const SdlVibrator&) = delete;
    SdlVibrator& operator=(const SdlVibrator&) = delete;

    void Pulse(int milliseconds) override;

    // Whether a pulse reaches a device.
    bool hasDevice() const { return m_Haptic || m_Controller; }

private:
    _SDL_Haptic* m_Haptic = nullptr;
    _SDL_GameController* m_Controller = nullptr;
    bool m_HapticStarted = false;
    bool m_ControllerStarted = false;
};

}  // namespace ym
