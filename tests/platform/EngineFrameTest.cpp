/*
 * Sets up one scene in which a single engine frame gives each listed step something to do, then
 * checks that every expected event comes once and in step order. Small components, a routine host
 * and a renderer report through one function into a shared list, and a table maps each event to
 * its step number. Two frames run first to bring the scene's own objects past start-up; then work
 * is queued, the list is emptied and one more frame is stepped. Emptying must come last before
 * that frame, or earlier updates and renders would be counted too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

std::vector<std::string> g_Events;

void Note(std::string what) {
    g_Events.push_back(std::move(what));
}

// Created by the scene that loads during the measured frame. No other component here has OnStart,
// so "start" can come only from this one.
class LoadedProbe : public Component {
public:
    void OnCreate() override {
        Note("scene:create");
        frameAtCreate = Time::frameCount();
        deltaAtCreate = Time::deltaTime();
    }
    void OnStart() override { Note("start"); }
    // Static because the object is made inside the scene's builder and the test holds no pointer
    // to it.
    static inline int64_t frameAtCreate = 0;
    static inline float deltaAtCreate = 0.0f;
};
class TapProbe : public Component {
public:
    void OnTap() override { Note("tap"); }
};
class TriggerProbe : public Component {
public:
    // Reports its own object's name, not the other collider's, so one contact between wall and
    // probe gives two different events, one from each side.
    void OnTriggerEnter(BoxCollider&) override { Note("trigger:" + sceneObject().name()); }
};
class Updater : public Component {
public:
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
};
class EventProbe : public Component {
public:
    void OnFrameEvent() { Note("animation-event"); }
};
class Doomed : public Component {
public:
    void OnDestroy() override { Note("destroy"); }
};
class Host : public Component {
public:
    // The text is taken by value so that it lives in the coroutine's frame; a reference could
    // dangle once the caller's temporary is gone and the wait is still running.
    Routine Wait(RoutineWait wait, std::string what) {
        co_await wait;
        Note(std::move(what));
    }
};
class Renderer : public FrameRenderer {
public:
    void Render() override { Note("render"); }
};

// The frame's steps as Engine::Step numbers them (times ten: within the physics step, trigger
// contacts come before the routines waiting for the step), by the event that shows each.
const std::map<std::string, int> kStepOf = {
    {"scene:create", 20},
    {"scene:loaded", 20},
    {"scene:done", 20},
    {"start", 30},
    {"tap", 40},
    {"trigger:wall", 50},
    {"trigger:probe", 50},
    {"routine:physics", 55},
    {"update", 60},
    {"routine:next-frame", 70},
    {"routine:frames", 70},
    {"routine:seconds", 70},
    {"routine:real-seconds", 70},
    {"animation-event", 80},
    {"late", 90},
    {"render", 100},
    {"destroy", 110},
};

using EngineFrameTest = test::EngineTest;

TEST_F(EngineFrameTest, OneFrameRunsEveryStepInTheDesignedOrder) {
    constexpr float dt = 0.02f;  // one physics step per frame
    AnimationEvents::Register<EventProbe>("OnFrameEvent", &EventProbe::OnFrameEvent);
    engine->scenes().RegisterScene("Extra", [](Scene&, std::string&) {
        SceneObject::Create("loaded")->AddComponent<LoadedProbe>();
        return true;
    });
    engine->scenes().sceneLoaded.Add([](Scene&, LoadSceneMode) { Note("scene:loaded"); });
    Renderer renderer;
    engine->SetRenderer(&renderer);

    SceneObject* eye = SceneObject::Create("camera");
    eye->setTag(Camera::kMainCameraTag);
    eye->setPosition({0, 0, -10});
    Camera* camera = eye->AddComponent<Camera>();
    SceneObject* button = SceneObject::Create("button");
    button->AddComponent<BoxCollider>();
    button->AddComponent<TapProbe>();
    SceneObject* wall = SceneObject::Create("wall");
    // Wall and probe start 20 units apart, so the warm-up frames bring no contact between them.
    wall->setPosition({20, 0, 0});
    wall->AddComponent<BoxCollider>();
    wall->AddComponent<TriggerProbe>();
    SceneObject* probe = SceneObject::Create("probe");
    probe->setPosition({40, 0, 0});
    probe->AddComponent<BoxCollider>()->setIsTrigger(true);
    probe->AddComponent<TriggerProbe>();
    SceneObject::Create("ticker")->AddComponent<Updater>();
    Host* host = SceneObject::Create("host")->AddComponent<Host>();
    auto clip = std::make_shared<AnimationClip>("Blink");
    // At 0.01 s the event lies inside the first 0.02 s frame after Play.
    clip->AddEvent(dt / 2, "OnFrameEvent");
    SceneObject* animated = SceneObject::Create("animated");
    animated->AddComponent<EventProbe>();
    auto* animation = animated->AddComponent<Animation>();
    animation->setPlayAutomatically(false);
    animation->setClip(clip);
    SceneObject* doomed = SceneObject::Create("doomed");
    doomed->AddComponent<Doomed>();

    Step(dt);
    // Started after the first frame, so its two frames are the second warm-up frame and the
    // measured one.
    host->StartRoutine(host->Wait(Frames(2), "routine:frames"));
    Step(dt);
    // Everything below comes due in the next frame.
    host->StartRoutine(host->Wait(NextFrame(), "routine:next-frame"));
    host->StartRoutine(host->Wait(Seconds(dt / 2), "routine:seconds"));
    host->StartRoutine(host->Wait(RealSeconds(dt / 2), "routine:real-seconds"));
    host->StartRoutine(host->Wait(NextPhysicsStep(), "routine:physics"));
    engine->scenes().LoadSceneAsync("Extra", LoadSceneMode::Additive)->OnCompleted([](AsyncOperation&) {
        Note("scene:done");
    });
    // The tap is given in screen coordinates, so the button's world position is projected through
    // the camera first.
    const Vec3 screen = camera->WorldToScreenPoint(button->position());
    engine->input().QueueTap(Vec2(screen.x, screen.y));
    probe->setPosition(wall->position());
    animation->Play();
    // The list is cleared after this call, so the test passes only if OnDestroy waits for the
    // coming frame.
    Destroy(doomed);
    g_Events.clear();
    const int64_t frame = Time::frameCount() + 1;
    Step(dt);

    EXPECT_EQ(LoadedProbe::frameAtCreate, frame) << "the clock moves first";
    EXPECT_FLOAT_EQ(LoadedProbe::deltaAtCreate, dt);
    std::vector<std::string> expected;
    for (const auto& [event, step] : kStepOf) expected.push_back(event);
    // A sorted copy is compared because the map yields its keys sorted; g_Events keeps the real
    // order for the loop below. An event that is missing, extra or repeated makes the two lists
    // differ.
    std::vector<std::string> seen = g_Events;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, expected) << "each step's event, once";
    // Within a step the order is the step's own business; across steps it is the frame's.
    for (std::size_t i = 1; i < g_Events.size(); ++i) {
        const auto a = kStepOf.find(g_Events[i - 1]);
        const auto b = kStepOf.find(g_Events[i]);
        // The check above does not stop the test, so an event without a table entry can reach this
        // loop and must not be dereferenced.
        if (a == kStepOf.end() || b == kStepOf.end()) continue;
        EXPECT_LE(a->second, b->second) << g_Events[i - 1] << " came before " << g_Events[i];
    }
    // The engine holds a pointer to a local of this test, so it is cleared before the renderer
    // goes out of scope.
    engine->SetRenderer(nullptr);
}

}  // namespace
}  // namespace ym
