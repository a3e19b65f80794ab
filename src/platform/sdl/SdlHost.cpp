#include "platform/sdl/SdlHost.h"

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/Input.h"
#include "platform/sdl/SdlMixerAudioBackend.h"
#include "platform/sdl/SdlVibrator.h"
#include "platform/services/Log.h"
#include "platform/services/Vibrator.h"

#ifdef __EMSCRIPTEN__
#include "platform/sdl/BrowserPage.h"
#endif

namespace ym {

namespace {
constexpr int kMultisamples = 4;

void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// Whether SDL_VIDEODRIVER (a name or a comma-separated list) names this driver.
bool DriverRequested(const std::string& driver) {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!hint) return false;
    const std::string list = std::string(",") + hint + ",";
    return list.find("," + driver + ",") != std::string::npos;
}
}  // namespace

SdlHost::~SdlHost() {
    Close();
}

SdlHost::OpenResult SdlHost::Open(const Options& options) {
    if (m_Window) return OpenResult::Ok;
    m_Error.clear();
    // Touches are read as fingers and the mouse as a mouse; neither may echo as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On Android the back key must reach the game instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        m_Error = SDL_GetError();
        return OpenResult::NoDisplay;
    }
    m_SdlStarted = true;
    // SDL falls back to its invisible drivers when it finds no display; a window nobody can see is
    // only wanted when asked for by name (SDL_VIDEODRIVER=offscreen, as the tests do).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !DriverRequested(driver)) {
        m_Error = "no X11 or Wayland display found";
        Close();
        return OpenResult::NoDisplay;
    }
    if (!CreateWindowAndContext(options)) {
        Close();
        return OpenResult::Failed;
    }
    // Adaptive vsync first (a late frame is shown at once instead of waiting for the next blank).
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info(std::string("window: no vsync (") + SDL_GetError() + ")");
    }
    RefreshViewSize(nullptr);
    return OpenResult::Ok;
}

bool SdlHost::CreateWindowAndContext(const Options& options) {
    const int attempts = options.multisample ? 2 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const int samples = options.multisample && attempt == 0 ? kMultisamples : 0;
        SetContextAttributes(samples);
        const Uint32 flags =
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
        m_Window = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
        if (m_Window) {
            m_Context = SDL_GL_CreateContext(m_Window);
            if (m_Context) break;
            m_Error = std::string("could not create an OpenGL ES 3.0 context: ") + SDL_GetError();
            SDL_DestroyWindow(m_Window);
            m_Window = nullptr;
        } else {
            m_Error = std::string("could not open the window: ") + SDL_GetError();
        }
        if (samples > 0)
            Log::Info("window: no " + std::to_string(samples) + "x multisampling (" + m_Error + ")");
    }
    if (!m_Context) return false;
    if (SDL_GL_MakeCurrent(m_Window, m_Context) != 0) {
        m_Error = std::string("could not make the GL context current: ") + SDL_GetError();
        return false;
    }
    int buffers = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &m_Samples);
    if (buffers == 0) m_Samples = 0;
    m_Error.clear();
    return true;
}

void SdlHost::Close() {
    Detach();
    m_Audio.Close();
    if (m_Context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    m_Context = nullptr;
    if (m_Window) SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    if (m_SdlStarted) SDL_Quit();
    m_SdlStarted = false;
    m_InBackground = false;
}

void SdlHost::Attach(Engine& engine) {
    if (m_Engine == &engine) return;
    Detach();
    m_Engine = &engine;
    m_EngineThread = SDL_ThreadID();
    m_PausedAtFrame = -1;
    SDL_AddEventWatch(&SdlHost::WatchEvent, this);
    m_Pointer = std::make_unique<PointerMapper>(engine.input());
    RefreshViewSize(&engine);
    m_Audio.Open();
    InstallAudioBackend(engine);
#ifdef __EMSCRIPTEN__
    BrowserPage::Attach(engine);
#else
    engine.SetVibrator(std::make_unique<SdlVibrator>());
#endif
    m_VibratorInstalled = true;
}

void SdlHost::Detach() {
    if (!m_Engine) return;
    SDL_DelEventWatch(&SdlHost::WatchEvent, this);
    if (m_AudioBackendInstalled) m_Engine->SetAudio(std::make_unique<RecordingAudioBackend>());
    m_AudioBackendInstalled = false;
    // The vibrator holds SDL devices, which go with SDL.
    if (m_VibratorInstalled) m_Engine->SetVibrator(std::make_unique<RecordingVibrator>());
    m_VibratorInstalled = false;
    m_Pointer.reset();
    m_Engine = nullptr;
}

void SdlHost::InstallAudioBackend(Engine& engine) {
    // Even without a device: the mixer backend then does nothing, where the engine's recording one
    // would keep a record of every sound for as long as the game runs.
    engine.SetAudio(std::make_unique<SdlMixerAudioBackend>(m_Audio));
    m_AudioBackendInstalled = true;
}

void SdlHost::RefreshViewSize(Engine* engine) {
    if (!m_Window) return;
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(m_Window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(m_Window, &m_DrawableWidth, &m_DrawableHeight);
    if (m_Pointer) m_Pointer->SetViewSize(windowWidth, windowHeight, m_DrawableWidth, m_DrawableHeight);
    if (engine) {
        engine->screen().width = m_DrawableWidth;
        engine->screen().height = m_DrawableHeight;
    }
}

void SdlHost::CaptureFrame() {
    m_LastFrame.Capture(m_DrawableWidth, m_DrawableHeight);
}

void SdlHost::DrawAgain(Engine& engine) {
    engine.RedrawPicture();
    if (FrameRenderer* renderer = engine.renderer()) renderer->Render();
}

void SdlHost::SwapBuffers() {
    if (!m_Window) return;
    SDL_GL_SwapWindow(m_Window);
    ++m_Presented;
}

int64_t SdlHost::Run(int64_t maxFrames) {
    if (!m_Window || !m_Engine) return 0;
    m_QuitRequested = false;
    m_MaxFrames = maxFrames;
    m_FramesRun = 0;
    m_FrameStart = SDL_GetPerformanceCounter();
    m_RunEnded = false;
#ifdef __EMSCRIPTEN__
    BrowserPage::RunFrames(*this);
    return 0;
#endif
    while (RunFrame()) WaitForTargetFrameRate(*m_Engine, m_FrameStart);
    return m_FramesRun;
}

bool SdlHost::RunFrame() {
    if (m_RunEnded || !m_Engine) return false;
    Engine& engine = *m_Engine;
    PumpEvents(engine);
    if (m_QuitRequested) {
        // The window closed: the picture shown went with the swap, and is drawn again to be kept
        // (but never in the background, where iOS ends an app that draws).
        if (m_CaptureFrames && m_FramesRun > 0 && !m_InBackground) {
            DrawAgain(engine);
            CaptureFrame();
        }
        EndRun();
        return false;
    }
    if (m_InBackground) {
        WaitInBackground(engine);
        // The time away is no time of the game's.
        m_FrameStart = SDL_GetPerformanceCounter();
        return true;
    }
    const uint64_t start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const float measured = static_cast<float>(static_cast<double>(start - m_FrameStart) / frequency);
    const float dt = m_FixedTimeStep > 0.0f ? m_FixedTimeStep : measured;
    m_FrameStart = start;
    RefreshViewSize(&engine);
    engine.Step(dt);
    ++m_FramesRun;
    const bool last = m_QuitRequested || (m_MaxFrames > 0 && m_FramesRun >= m_MaxFrames);
    // A frame that shows what the last one did is neither drawn nor presented: the screen keeps
    // showing it, and a still game costs next to nothing. What is behind the screen then is
    // undefined, so a picture to keep is drawn again.
    const bool changed = engine.pictureChanged();
    if (m_CaptureFrames && last) {
        if (!changed) DrawAgain(engine);
        CaptureFrame();
    }
    if (changed) SwapBuffers();
    if (!last) return true;
    EndRun();
    return false;
}

void SdlHost::EndRun() {
    m_RunEnded = true;
    // The window closes or the run ends: the last moment to save.
    RaisePausing(*m_Engine);
}

void SdlHost::WaitInBackground(Engine& engine) {
    SDL_Event event;
#ifdef __EMSCRIPTEN__
    // The page calls again on its next frame; waiting here would hang the tab.
    if (SDL_PollEvent(&event)) HandleEvent(event, engine);
#else
    if (SDL_WaitEvent(&event)) {
        HandleEvent(event, engine);
    } else {
        SDL_Delay(100);  // SDL cannot wait: no spinning in the background all the same
    }
#endif
}

void SdlHost::PumpEvents(Engine& engine) {
    SDL_Event event;
    // What comes after going to the background is read by the loop's wait, so that no frame runs
    // in between.
    while (!m_InBackground && SDL_PollEvent(&event)) HandleEvent(event, engine);
}

void SdlHost::RaisePausing(Engine& engine) {
    // Until a frame runs again there is nothing new to save.
    if (m_PausedAtFrame == engine.time().frameCount) return;
    m_PausedAtFrame = engine.time().frameCount;
    engine.applicationPausing.Invoke();
}

int SdlHost::WatchEvent(void* userdata, SDL_Event* event) {
    auto* host = static_cast<SdlHost*>(userdata);
    const Uint32 type = event->type;
    if (type != SDL_APP_WILLENTERBACKGROUND && type != SDL_APP_DIDENTERBACKGROUND &&
        type != SDL_APP_TERMINATING)
        return 1;
    // Android may send these from its own thread, where neither the engine nor the device may be
    // touched: the queued event does it there (Android waits for it, and SDL holds its sound).
    if (SDL_ThreadID() != host->m_EngineThread || !host->m_Engine) return 1;
    // iOS gives no time after these events, so the save cannot wait until the queue is read; nor can
    // the sound, as a hidden page runs no frame to read it.
    if (type != SDL_APP_DIDENTERBACKGROUND) host->RaisePausing(*host->m_Engine);
    if (type != SDL_APP_TERMINATING) host->m_Audio.SetPaused(true);
    return 1;
}

void SdlHost::HandleEvent(const SDL_Event& event, Engine& engine) {
    switch (event.type) {
        case SDL_QUIT:
            m_QuitRequested = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING:
        case SDL_APP_LOWMEMORY:
            // A phone may stop the game at any moment from here on: what matters is saved now, unless
            // the event watch has already.
            RaisePausing(engine);
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            m_Audio.SetPaused(true);
            m_InBackground = true;
            // A finger held now may lift while the game sees nothing of it.
            m_Pointer->Release();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            m_InBackground = false;
            m_Audio.SetPaused(false);
            engine.RedrawPicture();
            break;
        case SDL_RENDER_DEVICE_RESET:
            // SDL has made a new context and made it current; the old one and its objects are gone.
            if (SDL_GLContext current = SDL_GL_GetCurrentContext()) m_Context = current;
            if (m_ContextReset) m_ContextReset();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) m_QuitRequested = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshViewSize(&engine);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m_Pointer->Release();
            // The system may have thrown the window's picture away.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) engine.RedrawPicture();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                m_Pointer->MouseDown(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            } else {
                m_Pointer->MouseUp(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            m_Pointer->MouseMove(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const auto finger = static_cast<int64_t>(event.tfinger.fingerId);
            const float x = event.tfinger.x;
            const float y = event.tfinger.y;
            if (event.type == SDL_FINGERDOWN) {
                m_Pointer->FingerDown(finger, x, y);
            } else if (event.type == SDL_FINGERUP) {
                m_Pointer->FingerUp(finger, x, y);
            } else {
                m_Pointer->FingerMove(finger, x, y);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat) break;
            if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                engine.input().QueueBackKey();
            }
            break;
        default:
            break;
    }
}

void SdlHost::WaitForTargetFrameRate(Engine& engine, uint64_t frameStart) {
    const int fps = engine.time().targetFrameRate;
    if (fps <= 0) return;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t deadline = frameStart + frequency / static_cast<uint64_t>(fps);
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        // Whole milliseconds are slept while two or more are left, down to at most one; only that
        // last one is spun, as SDL_Delay may oversleep by a fraction of one.
        const uint64_t remainingUs = (deadline - now) * 1000000 / frequency;
        if (remainingUs >= 2000) SDL_Delay(static_cast<Uint32>((remainingUs - 1) / 1000));
    }
}

}  // namespace ym
