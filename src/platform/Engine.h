#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/core/Time.h"
#include "platform/idle/AmbientRest.h"
#include "platform/idle/PictureWatch.h"
#include "platform/input/Input.h"
#include "platform/render/FrameScene.h"
#include "platform/render/Screen.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Trace.h"

namespace ym {

class Physics;
class AnimationSystem;
class ParticleWorld;
class UISystem;
class AudioBackend;
class Vibrator;
class AnalyticsSink;
class KeyValueStore;

// Draws a frame; the window build installs one, headless runs have none.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void Render() = 0;
};

struct EngineOptions {
    int screenWidth = 720;
    int screenHeight = 1600;
    std::filesystem::path resourceRoot = YM_RESOURCE_DIR;
    uint64_t seed = 1;
};

// The engine: owns every subsystem and runs the frame. Exactly one exists at a time; game code reaches
// it through Engine::Current() and the static facades (Time, Input, Log, Random, ...).
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame with `unscaledDt` seconds of real time, in this order:
    //  1 time  2 pending scene loads  3 starts  4 input and taps  5 physics steps (with their
    //  routines)  6 updates  7 frame and time routines  8 animations and particles  9 late updates
    //  10 render (the frame's scene gathered once; when the picture changed, the renderer draws)
    //  11 deferred destruction.
    void Step(float unscaledDt);

    TimeState& time() { return m_Time; }
    ObjectLifecycle& lifecycle() { return *m_Lifecycle; }
    RoutineScheduler& routines() { return *m_Routines; }
    SceneManager& scenes() { return *m_Scenes; }
    Resources& resources() { return m_Resources; }
    InputState& input() { return m_Input; }
    ScreenState& screen() { return m_Screen; }
    Physics& physics() { return *m_Physics; }
    AnimationSystem& animation() { return *m_Animation; }
    ParticleWorld& particles() { return *m_Particles; }
    UISystem& ui() { return *m_UI; }
    RandomSource& random() { return m_Random; }
    LogSink& log() { return *m_Log; }
    TraceLog& trace() { return m_Trace; }
    AudioBackend& audio() { return *m_Audio; }
    Vibrator& vibrator() { return *m_Vibrator; }
    AnalyticsSink& analytics() { return *m_Analytics; }
    KeyValueStore& store() { return *m_Store; }

    // Backends: each starts as a recording (or in-memory) one; hosts replace them.
    void SetLog(std::unique_ptr<LogSink> log);
    void SetAudio(std::unique_ptr<AudioBackend> audio);
    void SetVibrator(std::unique_ptr<Vibrator> vibrator);
    void SetAnalytics(std::unique_ptr<AnalyticsSink> analytics);
    void SetStore(std::unique_ptr<KeyValueStore> store);
    void SetRenderer(FrameRenderer* renderer) { m_Renderer = renderer; }
    FrameRenderer* renderer() const { return m_Renderer; }

    // What the frame shows, for the picture check and the renderer. In the render step it is what
    // the engine gathered for the frame (once, for both); at any other time (a host drawing the
    // frame again, a test driving a renderer by hand) it is gathered again, from the scene as it is
    // now: since the render step objects may have come or gone.
    const FrameScene& frameScene();

    // With a renderer: whether this frame shows anything the one before did not. A renderer need
    // draw, and a host present, only the frames for which it is true: a still scene costs little.
    bool pictureChanged() const { return m_PictureChanged; }
    // Makes this frame's picture, and the next one's, count as changed: for a host whose window
    // lost its picture (shown again, brought back) or that must read this frame's back again. Only
    // the drawing: the scene did not change, and its ambient loops stay at rest.
    void RedrawPicture();
    // With a renderer: how the scene's ambient clips and effects play (see AmbientRest); without
    // one nothing is drawn to save, and they always run.
    AmbientMode ambientMode() const { return m_Renderer ? m_Rest.mode() : AmbientMode::Run; }
    // Whether they are at rest, and frames stand still.
    bool ambientResting() const { return ambientMode() == AmbientMode::Hold; }
    // Says that code moved the scene this frame (a railcar on its way, a hint's hand), as a clip
    // that is not ambient would: the ambient loops play on while it moves. Only a flag, for calling
    // every frame; it counts for the frame under way (or, after its render, for the next).
    void NoteActivity() { m_ActivityNoted = true; }

    // The engine's one T, made on first use and destroyed with the engine, after its objects. Code
    // that game rules reach through static names (the profile, the attempt counter) keeps its state
    // here, so that every engine, a test's or the next run's, starts afresh without a reset by hand.
    template <class T>
    T& Local();

    // Raised by the host when the application is about to go to the background or to quit (the
    // window closes, the phone switches apps): the last moment to save what must not be lost.
    Delegate<> applicationPausing;

private:
    void DispatchInput();
    void RunPhysics();

    TimeState m_Time;
    std::unique_ptr<RoutineScheduler> m_Routines;
    std::unique_ptr<ObjectLifecycle> m_Lifecycle;
    std::unique_ptr<SceneManager> m_Scenes;
    Resources m_Resources;
    InputState m_Input;
    ScreenState m_Screen;
    RandomSource m_Random;
    TraceLog m_Trace;
    std::unique_ptr<LogSink> m_Log;
    std::unique_ptr<AudioBackend> m_Audio;
    std::unique_ptr<Vibrator> m_Vibrator;
    std::unique_ptr<AnalyticsSink> m_Analytics;
    std::unique_ptr<KeyValueStore> m_Store;
    std::unique_ptr<Physics> m_Physics;
    std::unique_ptr<AnimationSystem> m_Animation;
    std::unique_ptr<ParticleWorld> m_Particles;
    std::unique_ptr<UISystem> m_UI;
    FrameRenderer* m_Renderer = nullptr;
    FrameScene m_FrameScene;
    bool m_FrameSceneGathered = false;  // in the render step, once the frame's scene is gathered
    PictureWatch m_Picture;
    AmbientRest m_Rest;
    bool m_PictureChanged = true;
    bool m_RedrawAsked = false;         // the next frame is drawn whatever its picture
    ScreenState m_PictureScreen{0, 0};  // the screen size of the last frame's picture
    bool m_ActivityNoted = false;
    float m_PhysicsAccumulator = 0.0f;
    bool m_FirstPhysicsStepDone = false;
    // Last, so that they go first once the destructor has destroyed every object.
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_Locals;
};

template <class T>
T& Engine::Local() {
    for (auto& [type, value] : m_Locals)
        if (type == std::type_index(typeid(T))) return *static_cast<T*>(value.get());
    m_Locals.emplace_back(std::type_index(typeid(T)), std::make_shared<T>());
    return *static_cast<T*>(m_Locals.back().second.get());
}

}  // namespace ym
