/*
 * Checks that a child falls silent in the very frame in which its parent is marked for
 * destruction. Each entry of kCases hangs a probe on the child and is run twice, once with the
 * parent spared, to prove that the callback would have come, and once with it destroyed. A Killer
 * component picks the moment inside the frame and then provokes the callback. Probes and
 * provocations write to one shared log, which is compared after the armed frame. The last test
 * covers objects that are moved into, made under or taken out of a dying parent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/routine/Routine.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

using Log = std::vector<std::string>;
Log g_Log;

void Note(const SceneObject& o, const std::string& what) {
    g_Log.push_back(o.name() + ":" + what);
}

// Each probe hears one kind of callback, so that each case sees only its own.
class UpdateProbe : public Component {
public:
    void OnUpdate() override { Note(sceneObject(), "update"); }
};
class LateProbe : public Component {
public:
    void OnLateUpdate() override { Note(sceneObject(), "late"); }
};
class TriggerProbe : public Component {
public:
    void OnTriggerEnter(BoxCollider& other) override {
        Note(sceneObject(), "enter " + other.sceneObject().name());
    }
};
class RoutineProbe : public Component {
public:
    void OnStart() override { StartRoutine(EveryFrame()); }
    // The wait comes before the note, so starting the routine logs nothing by itself. A note means
    // that the routine was resumed by a later frame.
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            Note(sceneObject(), "routine");
        }
    }
};
class EventProbe : public Component {
public:
    void OnProbeEvent() { Note(sceneObject(), "event"); }
};

enum class Moment { Update, PhysicsStep };

// Destroys the parent when armed: in its update (it updates before the parent's tree, being older), or
// after the first physics step of the frame. Then it runs the case's provocation.
class Killer : public Component {
public:
    // Started in every case; `when` is read at each step instead, so it may be set after the
    // component is added.
    void OnStart() override { StartRoutine(EveryPhysicsStep()); }
    void OnUpdate() override {
        if (when == Moment::Update) Fire();
    }
    Routine EveryPhysicsStep() {
        for (;;) {
            co_await NextPhysicsStep();
            if (when == Moment::PhysicsStep) Fire();
        }
    }
    // Disarms itself before acting, because the armed frame has two physics steps and the second
    // must not fire again. The provocation follows Destroy, while the parent and child still exist
    // but are already marked. It also runs when `destroy` is false, which makes that run a true
    // comparison.
    void Fire() {
        if (!armed) return;
        armed = false;
        if (destroy) Destroy(victim.get());
        provoke();
    }

    Moment when = Moment::Update;
    bool armed = false;
    bool destroy = true;
    Ref<SceneObject> victim;
    std::function<void()> provoke = [] {};
};

// Plain pointers that hold only up to the end of the armed frame: with `destroy` set, parent and
// child are gone after it.
struct World {
    SceneObject* parent;
    SceneObject* child;
    Killer* killer;
};

struct Case {
    const char* name;
    Moment when;
    std::function<void(World&)> arrange;  // before the frame in which the parent dies
    // Both logs are compared whole and in order, so an extra or swapped line fails the case.
    Log whenAlive;                        // what the frame gives when the parent is not destroyed
    Log whenDying;
};

const Case kCases[] = {
    {"Update", Moment::Update, [](World& w) { w.child->AddComponent<UpdateProbe>(); }, {"child:update"}, {}},
    {"LateUpdate", Moment::Update, [](World& w) { w.child->AddComponent<LateProbe>(); }, {"child:late"}, {}},
    {"Routine",
     Moment::Update,
     [](World& w) { w.child->AddComponent<RoutineProbe>(); },
     {"child:routine"},
     {}},
    {"RayPick",
     Moment::Update,
     [](World& w) {
         // The child stands at the origin, 10 units along the ray, and the wall at z = 5, 15 units
         // along it. The living child therefore hides the wall, and the ray reaches the wall only
         // if the marked child is skipped.
         w.child->AddComponent<BoxCollider>();
         SceneObject* wall = SceneObject::Create("wall");
         wall->setPosition({0, 0, 5});
         wall->AddComponent<BoxCollider>();
         w.killer->provoke = [] {
             RaycastHit hit;
             if (Physics::Current().Raycast({{0, 0, -10}, {0, 0, 1}}, 100.0f, hit))
                 g_Log.push_back("hit " + hit.collider->sceneObject().name());
         };
     },
     {"hit child"},
     {"hit wall"}},
    {"Trigger",
     Moment::PhysicsStep,
     [](World& w) {
         // Child and zone start 10 apart on x, so the warm-up frames bring no entry. The second
         // physics step of the armed frame is the first that can find them together.
         auto* box = w.child->AddComponent<BoxCollider>();
         box->setIsTrigger(true);
         w.child->AddComponent<TriggerProbe>();
         SceneObject* zone = SceneObject::Create("zone");
         zone->setPosition({10, 0, 0});
         zone->AddComponent<BoxCollider>()->setIsTrigger(true);
         zone->AddComponent<TriggerProbe>();
         // Moved into the zone between the frame's two physics steps.
         Ref<SceneObject> child(w.child);
         w.killer->provoke = [child] { child->setPosition({10, 0, 0}); };
     },
     {"child:enter zone", "zone:enter child"},
     {}},
    {"AnimationEvent",
     Moment::Update,
     [](World& w) {
         // The two warm-up frames cover at most 2 x 0.02 = 0.04 s of the clip, short of the event
         // at 0.06 s. The armed frame adds another 0.04 s and passes it.
         auto clip = std::make_shared<AnimationClip>("Nudge");
         clip->AddTrack("", "localPosition.x", {{0.0f, 0.0f}, {1.0f, 1.0f}});
         // Crossed in the frame in which the parent dies (the clip starts with the first frame).
         clip->AddEvent(0.06f, "OnProbeEvent");
         w.child->AddComponent<EventProbe>();
         w.child->AddComponent<Animation>()->setClip(clip);
     },
     {"child:event"},
     {}},
};

class DyingParentTest : public test::EngineTest, public ::testing::WithParamInterface<Case> {
protected:
    // Warm-up frames last one step. The armed frame lasts two, so that a physics step is left
    // after the one that fires the Killer.
    static constexpr float kOneStep = 0.02f;

    void SetUp() override {
        EngineTest::SetUp();
        g_Log.clear();
        AnimationEvents::Register<EventProbe>("OnProbeEvent", &EventProbe::OnProbeEvent);
    }

    // Runs the case; returns what the frame in which the parent dies (or would die) gives.
    Log Run(bool destroy) {
        World w{};
        // Has to be made before the parent. If the parent's tree were older, the child would log
        // its update before Destroy was called, and the dying run of the Update case would fail.
        w.killer = SceneObject::Create("killer")->AddComponent<Killer>();
        w.parent = SceneObject::Create("parent");
        w.child = SceneObject::Create("child", w.parent);
        GetParam().arrange(w);
        w.killer->when = GetParam().when;
        w.killer->destroy = destroy;
        w.killer->victim = w.parent;
        // Lets the components start and the routines reach their first wait. What this logs is
        // thrown away, so only the armed frame is compared.
        StepFrames(2, kOneStep);
        g_Log.clear();
        w.killer->armed = true;
        Step(2 * kOneStep);  // two physics steps
        return g_Log;
    }
};

TEST_P(DyingParentTest, ChildrenOfAnObjectMarkedForDestructionGetNoMoreCallbacks) {
    EXPECT_EQ(Run(false), GetParam().whenAlive) << "the case provokes the callback";
    // The old engine goes before the new one is built; a plain assignment would construct the
    // second while the first was still alive. The second run thus begins with none of the first
    // run's objects.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->log().setEcho(false);
    g_Log.clear();
    EXPECT_EQ(Run(true), GetParam().whenDying);
}

INSTANTIATE_TEST_SUITE_P(Cases, DyingParentTest, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

using DyingParentMoveTest = test::EngineTest;

TEST_F(DyingParentMoveTest, WhatIsMovedOrMadeUnderADyingParentDiesAndWhatIsMovedOutLives) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* saved = SceneObject::Create("saved", parent);
    saved->AddComponent<UpdateProbe>();
    SceneObject* doomed = SceneObject::Create("doomed");
    doomed->AddComponent<UpdateProbe>();
    SceneObject* below = SceneObject::Create("below", doomed);
    below->AddComponent<UpdateProbe>();
    Step();
    g_Log.clear();

    // The parent is only marked here and exists until the end of the next Step, so it can still be
    // given children below.
    Destroy(parent);
    // Asked for while its object was dying with the parent: the request holds once the object is saved.
    const Ref<LateProbe> unwanted(saved->AddComponent<LateProbe>());
    Destroy(unwanted.get());
    saved->SetParent(nullptr);
    // Brings `below` along: the mark reaches the whole subtree that is moved in, not just its top.
    doomed->SetParent(parent);
    SceneObject* late = SceneObject::Create("late", parent);
    EXPECT_FALSE(saved->isDestroying());
    EXPECT_TRUE(doomed->isDestroying());
    EXPECT_TRUE(below->isDestroying());
    EXPECT_TRUE(late->isDestroying());

    // Taken before the step, since the plain pointers to the destroyed objects cannot be used
    // after it.
    const Ref<SceneObject> savedRef(saved), doomedRef(doomed), belowRef(below);
    Step();
    // The probes on `doomed` and `below` stay silent, and so does the LateProbe on `saved`, whose
    // own destruction request outlived the rescue.
    EXPECT_EQ(g_Log, Log{"saved:update"});
    EXPECT_TRUE(savedRef);
    EXPECT_FALSE(unwanted);
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(belowRef);
}

}  // namespace
}  // namespace ym
