/*
 * Runs the frame and owns the subsystems that game code reaches through one process-wide pointer.
 * Construction publishes that pointer and builds the subsystems; Step then drives them in a fixed
 * order, handing the frame's scaled time to physics, animations and particles. Input and physics
 * run before updates, so game code in RunUpdates already sees this frame's taps and physics steps.
 * Objects doomed during a frame live until the flush at its end. The static facades and the
 * routine calls of Component at the bottom forward to the current engine, so they need one to
 * exist.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Layers.h"
#include "platform/services/Analytics.h"
#include "platform/services/Vibrator.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/ui/UISystem.h"

namespace ym {

namespace {
// Set by the constructor and cleared at the end of the destructor; not owning. It is a plain
// pointer without locking.
Engine* g_Current = nullptr;
}

ObjectLifecycle& CurrentLifecycle() {
    return Engine::Current().lifecycle();
}

// Publishes itself before building anything, so Current() answers during construction, but the
// accessors of subsystems not yet built would still dereference null.
Engine::Engine(EngineOptions options) : m_Resources(options.resourceRoot), m_Random(options.seed) {
    assert(!g_Current && "only one Engine may exist at a time");
    g_Current = this;
    m_Screen.width = options.screenWidth;
    m_Screen.height = options.screenHeight;
    m_Log = std::make_unique<LogSink>();
    m_Audio = std::make_unique<RecordingAudioBackend>();
    m_Vibrator = std::make_unique<RecordingVibrator>();
    m_Analytics = std::make_unique<RecordingAnalyticsSink>();
    m_Store = std::make_unique<MemoryKeyValueStore>();
    // These three build on each other: the scheduler takes the clock, the lifecycle takes the
    // scheduler, the scene manager takes the lifecycle. The destructor resets them in the opposite
    // order.
    m_Routines = std::make_unique<RoutineScheduler>(m_Time);
    m_Lifecycle = std::make_unique<ObjectLifecycle>(*m_Routines);
    m_Scenes = std::make_unique<SceneManager>(*m_Lifecycle);
    m_Physics = std::make_unique<Physics>();
    m_Animation = std::make_unique<AnimationSystem>();
    m_Particles = std::make_unique<ParticleWorld>(options.seed);
    m_UI = std::make_unique<UISystem>();
}

Engine::~Engine() {
    // Objects go first, while every subsystem they may call from OnDestroy still exists.
    m_Scenes->UnloadAll();
    m_Lifecycle->FlushDestroys();
    m_Scenes.reset();
    m_Lifecycle.reset();
    m_Routines.reset();
    m_UI.reset();
    m_Particles.reset();
    m_Animation.reset();
    m_Physics.reset();
    // Cleared only now, so that Current() and the facades still work in whatever runs while the
    // objects and subsystems above are torn down.
    g_Current = nullptr;
}

Engine& Engine::Current() {
    assert(g_Current && "no Engine exists");
    return *g_Current;
}

bool Engine::HasCurrent() {
    return g_Current != nullptr;
}

// The old sink is destroyed at once, so a reference taken earlier from log() dangles. The accessor
// dereferences the pointer unchecked, so the new one must not be null; the same holds for the four
// setters below.
void Engine::SetLog(std::unique_ptr<LogSink> log) {
    m_Log = std::move(log);
}
void Engine::SetAudio(std::unique_ptr<AudioBackend> audio) {
    m_Audio = std::move(audio);
}
void Engine::SetVibrator(std::unique_ptr<Vibrator> vibrator) {
    m_Vibrator = std::move(vibrator);
}
void Engine::SetAnalytics(std::unique_ptr<AnalyticsSink> analytics) {
    m_Analytics = std::move(analytics);
}
void Engine::SetStore(std::unique_ptr<KeyValueStore> store) {
    m_Store = std::move(store);
}

void Engine::Step(float unscaledDt) {
    // 1. Time.
    const float dt = std::clamp(unscaledDt, 0.0f, TimeState::kMaxFrameTime);
    m_Time.frameCount += 1;
    // Holds the clamped step, not the raw argument: after a long stall both clocks move on by at
    // most kMaxFrameTime, and a negative step counts as 0.
    m_Time.unscaledDeltaTime = dt;
    m_Time.deltaTime = dt * m_Time.timeScale;
    m_Time.unscaledTime += dt;
    m_Time.time += m_Time.deltaTime;

    // 2. Scene loads asked for in earlier frames.
    m_Scenes->ProcessPendingLoads();

    // 3. Starts.
    m_Lifecycle->RunStarts();

    // 4. Input.
    DispatchInput();

    // 5. Physics.
    RunPhysics();

    // 6. Updates.
    m_Lifecycle->RunUpdates();

    // 7. Routines waiting for frames or time.
    m_Routines->ResumeFrameWaiters();

    // 8. Animations and particles, on scaled time; what is ambient winds down and rests with the scene.
    const AmbientMode ambient = ambientMode();
    Activity activity = m_Animation->Advance(m_Time.deltaTime, ambient);
    activity |= m_Particles->Advance(m_Time.deltaTime, ambient);

    // 9. Late updates.
    m_Lifecycle->RunLateUpdates();

    // 10. Render.
    m_UI->UpdateLayout();
    // A finger on the screen or a NoteActivity call counts as movement, just like a running clip.
    // The flag is cleared every frame, so callers must raise it again while they move things.
    activity.active = activity.active || m_Input.touched() || m_ActivityNoted;
    m_ActivityNoted = false;
    if (m_Renderer) {
        m_FrameScene.Gather(*m_UI);
        m_FrameSceneGathered = true;
        const bool changed = m_Picture.Update(m_Screen, m_FrameScene);
        m_PictureChanged = changed || m_RedrawAsked;
        m_RedrawAsked = false;
        // A new screen size draws the same scene again at that size: nothing in it changed.
        const bool resized =
            m_Screen.width != m_PictureScreen.width || m_Screen.height != m_PictureScreen.height;
        m_PictureScreen = m_Screen;
        // Takes the comparison's own result rather than m_PictureChanged, so a redraw asked for by
        // the host does not wake the resting loops.
        m_Rest.EndFrame(dt, activity, changed && !resized);
        m_Renderer->Render();
        m_FrameSceneGathered = false;
    }

    // 11. Deferred destruction.
    m_Lifecycle->FlushDestroys();
}

const FrameScene& Engine::frameScene() {
    if (!m_FrameSceneGathered) m_FrameScene.Gather(*m_UI);
    return m_FrameScene;
}

void Engine::RedrawPicture() {
    // The first flag serves a host that asks about the current frame; the next Step overwrites it,
    // so the second carries the request over to that frame.
    m_PictureChanged = true;
    m_RedrawAsked = true;
}

// Acts only on the frame a press begins. The press goes to the UI first, then along a ray from the
// main camera, as far as its far plane, to the object that owns the collider hit.
void Engine::DispatchInput() {
    m_Input.BeginFrame();
    if (!m_Input.GetPointerDown()) return;
    const Vec2 pointer = m_Input.pointerPosition();
    // A press over the UI belongs to the UI, never to the yard behind it.
    if (m_UI->HandlePress(pointer)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    RaycastHit hit;
    if (!m_Physics->Raycast(camera->ScreenPointToRay(pointer), camera->farClip(), hit)) return;
    // A tap handler cannot free the target (destruction waits for the end of the frame); it may add
    // components, which hear the tap too, or doom some, which do not.
    SceneObject& target = hit.collider->sceneObject();
    // Goes by index and reads the count again on each pass, because a handler may add components
    // while the loop runs.
    for (std::size_t i = 0; i < target.componentCount(); ++i) {
        Component* c = target.GetComponentAt(i);
        if (c->isActiveAndEnabled() && !c->isDestroying()) c->OnTap();
    }
}

// Turns the frame's scaled time into whole fixed steps and keeps the remainder for later frames.
// At time scale 0 nothing accumulates, so physics stands still once the first step is done.
void Engine::RunPhysics() {
    constexpr float step = TimeState::kFixedDeltaTime;
    constexpr int kMaxStepsPerFrame = 8;
    m_PhysicsAccumulator += m_Time.deltaTime;
    // The first frame always runs one step, so that "after the next physics step" means frame 1.
    if (!m_FirstPhysicsStepDone) m_PhysicsAccumulator = std::max(m_PhysicsAccumulator, step);
    int steps = 0;
    // The small tolerance lets a sum that rounding left just short of a full step still run it in
    // this frame.
    while (m_PhysicsAccumulator >= step - 1e-6f && steps < kMaxStepsPerFrame) {
        m_PhysicsAccumulator -= step;
        ++steps;
        m_FirstPhysicsStepDone = true;
        m_Time.inPhysicsStep = true;
        m_Physics->Step(step);
        m_Time.inPhysicsStep = false;
        m_Routines->ResumePhysicsWaiters();
    }
    // Drops the backlog after a full batch, so slow frames cannot pile up ever more work: with
    // 10.5 steps due, 8 run and the 2.5 left are cut to 1.
    if (steps == kMaxStepsPerFrame) m_PhysicsAccumulator = std::min(m_PhysicsAccumulator, step);
}

// --- Static facades ---

float Time::deltaTime() {
    const TimeState& t = Engine::Current().time();
    // Code called from within a physics step gets the fixed step, so the same movement code works
    // there and in updates. Routines resumed after the step see the frame's delta, since the flag
    // is down again.
    return t.inPhysicsStep ? TimeState::kFixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime;
}
double Time::time() {
    return Engine::Current().time().time;
}
double Time::unscaledTime() {
    return Engine::Current().time().unscaledTime;
}
float Time::timeScale() {
    return Engine::Current().time().timeScale;
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0, so scaled time can pause but not run backwards. Step reads the
    // scale at its start, so a change made during a frame shows in the next one's delta.
    Engine::Current().time().timeScale = std::max(0.0f, scale);
}
int64_t Time::frameCount() {
    return Engine::Current().time().frameCount;
}
int Application::targetFrameRate() {
    return Engine::Current().time().targetFrameRate;
}
void Application::setTargetFrameRate(int fps) {
    Engine::Current().time().targetFrameRate = fps;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The routine is registered under this component's id, which is what StopAllRoutines later
    // uses to find it.
    return Engine::Current().routines().Start(id(), std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().routines().Stop(handle);
}
void Component::StopAllRoutines() {
    Engine::Current().routines().StopAllOwnedBy(id());
}

}  // namespace ym
