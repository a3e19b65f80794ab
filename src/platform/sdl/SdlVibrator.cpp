/*
 * Picks one device to rumble at construction and plays every pulse on it. Haptic devices are tried
 * first, and game controllers only when none of those can rumble, so at most one of the two
 * pointers is set. A device connected later is not picked up. The started flags tell the
 * destructor which subsystems to quit.
 */
#include "platform/sdl/SdlVibrator.h"

#include <SDL.h>

#include <algorithm>

#include "platform/services/Log.h"

namespace ym {

namespace {
constexpr float kStrength = 0.75f;
}

SdlVibrator::SdlVibrator() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
        m_HapticStarted = true;
        for (int i = 0; i < SDL_NumHaptics() && !m_Haptic; ++i) {
            SDL_Haptic* haptic = SDL_HapticOpen(i);
            if (!haptic) continue;
            // SDL needs the rumble initialised before it can be played. A device that fails either
            // test is closed and the next one tried.
            if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
                m_Haptic = haptic;
                const char* name = SDL_HapticName(i);
                Log::Info(std::string("haptics: ") + (name ? name : "haptic device"));
            } else {
                SDL_HapticClose(haptic);
            }
        }
    }
    if (m_Haptic) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        m_ControllerStarted = true;
        for (int i = 0; i < SDL_NumJoysticks() && !m_Controller; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* controller = SDL_GameControllerOpen(i);
            if (controller && SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
                m_Controller = controller;
                const char* name = SDL_GameControllerName(controller);
                Log::Info(std::string("haptics: rumble of ") + (name ? name : "a game controller"));
            } else if (controller) {
                SDL_GameControllerClose(controller);
            }
        }
    }
}

SdlVibrator::~SdlVibrator() {
    // Devices are closed before the subsystems they came from are quit.
    if (m_Haptic) SDL_HapticClose(m_Haptic);
    if (m_Controller) SDL_GameControllerClose(m_Controller);
    if (m_ControllerStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_HapticStarted) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlVibrator::Pulse(int milliseconds) {
    if (milliseconds <= 0) return;
    // One pulse lasts five seconds at most: 8000 becomes 5000.
    const auto length = static_cast<Uint32>(std::min(milliseconds, 5000));
    if (m_Haptic) {
        SDL_HapticRumblePlay(m_Haptic, kStrength, length);
    } else if (m_Controller) {
        // The controller takes strength as 0..65535, so 0.75 becomes 49151, for both motors.
        const auto strength = static_cast<Uint16>(kStrength * 0xFFFF);
        SDL_GameControllerRumble(m_Controller, strength, strength, length);
    }
}

}  // namespace ym
