#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/sdl/PointerMapper.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlAudioDevice.h"

struct SDL_Window;
union SDL_Event;

namespace ym {

class Engine;

// The desktop and phone host: an SDL window with an OpenGL ES 3.0 context, the audio device, and
// the loop that runs the engine's frame from the clock and feeds it the window's input.
//
// Create the Engine first, then open the host and attach the engine: the host's log lines go to the
// engine's log, and the host is closed (detaching its backends from the engine) before the engine
// goes. A renderer holding GL objects must go before the host, while the context still exists.
class SdlHost {
public:
    struct Options {
        // Window size in screen points; a portrait phone shape by default.
        int width = 450;
        int height = 1000;
        const char* title = "Yardmaster";
        // Ask for 4x multisampling; the host falls back without it when the driver refuses.
        bool multisample = true;
        bool vsync = true;
    };

    enum class OpenResult { Ok, NoDisplay, Failed };

    SdlHost() = default;
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Starts SDL, opens the window and makes its GL context current.
    // NoDisplay: SDL found no video device to open a window on; error() says what SDL said.
    OpenResult Open(const Options& options);
    // Detaches the engine, closes the audio device, the context and the window, and stops SDL.
    void Close();
    const std::string& error() const { return m_Error; }

    // Connects an engine: its screen follows the drawable, the window's input goes to it, the audio
    // device is opened with the SDL_mixer backend installed over it (silent when no device opens),
    // and the SDL vibrator installed.
    void Attach(Engine& engine);
    // Hands the engine back silent recording audio and vibrator backends, so that nothing it holds
    // refers to the devices any more.
    void Detach();
    Engine* attached() const { return m_Engine; }

    // Runs the attached engine's frames until the window closes (or `maxFrames` frames when above
    // 0). Returns the number of frames run.
    // In the browser (kPageRunsFrames) the page runs the frames from its own loop, which the tab
    // never waits on: this hands RunFrame to it and returns at once, and everything the frames use
    // (the host, the engine, the renderer) must outlive the call.
    int64_t Run(int64_t maxFrames = 0);
#ifdef __EMSCRIPTEN__
    static constexpr bool kPageRunsFrames = true;
#else
    static constexpr bool kPageRunsFrames = false;
#endif
    // One turn of the loop Run starts: reads the window's events, then steps, draws and shows one
    // frame of the engine (none in the background). False once the run has ended (the window
    // closed, a quit was asked for, the run's frames are done), after the last moment to save.
    bool RunFrame();
    // Ends the loop after the current frame.
    void RequestQuit() {
        m_QuitRequested = true;
    }
    bool quitRequested() const {
        return m_QuitRequested;
    }
    // Between SDL's did-enter-background and did-enter-foreground events: no frame is stepped or
    // drawn then (iOS ends an app that draws in the background), and the loop waits for events.
    bool inBackground() const {
        return m_InBackground;
    }

    // Steps every frame by this many seconds instead of the time the clock measured (0, the default:
    // the clock), so that a run of N frames always reaches the same moment of the game.
    void setFixedTimeStep(float seconds) {
        m_FixedTimeStep = seconds > 0.0f ? seconds : 0.0f;
    }
    float fixedTimeStep() const {
        return m_FixedTimeStep;
    }

    // Keeps a copy of the last frame a run shows, for screenshots. Only that frame is read back
    // (before its swap): the one that reaches the run's frame count or asks to quit; when the window
    // closes after a frame was shown, that frame is drawn again (nothing has moved since) and read.
    void setCaptureFrames(bool capture) {
        m_CaptureFrames = capture;
    }
    const Screenshot& lastFrame() const {
        return m_LastFrame;
    }
    // Frames presented (swapped to the screen) since the host opened: frames whose picture is the
    // one before's are not.
    int64_t presentedFrames() const {
        return m_Presented;
    }

    // Drawable size in pixels (larger than the window's size in points on HiDPI screens).
    int drawableWidth() const {
        return m_DrawableWidth;
    }
    int drawableHeight() const {
        return m_DrawableHeight;
    }
    // Multisample count the context got (0: none).
    int samples() const {
        return m_Samples;
    }
    // The GL context in use (an SDL_GLContext). It changes when the system recreates it.
    void* context() const {
        return m_Context;
    }
    // Called when the system has replaced the GL context (Android, on coming back from the
    // background): every GL object made before is gone, and whoever holds some makes them again.
    void setContextResetHandler(std::function<void()> handler) {
        m_ContextReset = std::move(handler);
    }
    SdlAudioDevice& audio() {
        return m_Audio;
    }

    // Updates the drawable size and, when an engine is given, its screen.
    void RefreshViewSize(Engine* engine);
    // Reads the default framebuffer into lastFrame() now.
    void CaptureFrame();
    void SwapBuffers();

private:
    bool CreateWindowAndContext(const Options& options);
    void InstallAudioBackend(Engine& engine);
    void HandleEvent(const SDL_Event& event, Engine& engine);
    // Sees events as they are sent, before the queue is read.
    static int WatchEvent(void* host, SDL_Event* event);
    // Raises the engine's pausing, once for the state of one frame.
    void RaisePausing(Engine& engine);
    void PumpEvents(Engine& engine);
    void WaitInBackground(Engine& engine);
    void WaitForTargetFrameRate(Engine& engine, uint64_t frameStart);
    // Draws the current frame once more, whether its picture changed or not.
    void DrawAgain(Engine& engine);
    void EndRun();

    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;  // SDL_GLContext
    bool m_SdlStarted = false;
    SdlAudioDevice m_Audio;
    Engine* m_Engine = nullptr;
    unsigned long m_EngineThread = 0;  // SDL_threadID of the thread that attached the engine
    int64_t m_PausedAtFrame = -1;      // the engine's frame count when pausing was last raised
    std::atomic<bool> m_InBackground = false;
    bool m_AudioBackendInstalled = false;
    bool m_VibratorInstalled = false;
    std::unique_ptr<PointerMapper> m_Pointer;
    std::function<void()> m_ContextReset;
    Screenshot m_LastFrame;
    std::string m_Error;
    int m_DrawableWidth = 0;
    int m_DrawableHeight = 0;
    int m_Samples = 0;
    bool m_CaptureFrames = false;
    int64_t m_Presented = 0;
    bool m_QuitRequested = false;
    float m_FixedTimeStep = 0.0f;
    // The run under way: its frame limit (0: none), the frames it has run, when its last frame
    // started, and whether it has ended.
    int64_t m_MaxFrames = 0;
    int64_t m_FramesRun = 0;
    uint64_t m_FrameStart = 0;
    bool m_RunEnded = true;
};

}  // namespace ym
