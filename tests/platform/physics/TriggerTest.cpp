/*
 * Steps small scenes of boxes and compares the trigger-enter reports with an exact, ordered list.
 * A report "wall<-probe" is the wall's side being told of the probe. Reports gather in a shared
 * log during StepPhysics, and Take hands the log over and empties it, so a check covers just what
 * came since the previous Take. Tests therefore follow one rhythm: place or change boxes, step,
 * take. A change has no effect on the log until a step has run after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace ym {
namespace {

using test::Log;
using TriggerTest = test::PhysicsTest;

// Both boxes are unit cubes, so they overlap along x while their centres are less than 1 apart: 5
// is clear, 0.5 and 0.6 overlap.
TEST_F(TriggerTest, EnterIsDeliveredOnceToBothSidesAndAgainAfterSeparating) {
    Box("wall", {0, 0, 0});
    SceneObject* probe = Trigger("probe", {5, 0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), Log{});

    // Moved by its transform alone between frames, as the game moves its railcars.
    probe->setPosition({0.5f, 0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"wall<-probe", "probe<-wall"})) << "the older collider's side first";
    probe->setPosition({0.6f, 0.1f, 0});
    StepPhysics(5);
    EXPECT_EQ(Take(), Log{}) << "a pair that stays overlapping is not reported again";

    // The step at the far position is what ends the pair. Moving straight from 0.6 to -0.5 would
    // leave the boxes overlapping at both steps, and no second enter would be due.
    probe->setPosition({5, 0, 0});
    StepPhysics();
    probe->setPosition({-0.5f, 0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"wall<-probe", "probe<-wall"}));
}

TEST_F(TriggerTest, TriggerRidingOnAMovingParentIsDetected) {
    // The siding is 4 long about z = 10, so its near face is at z = 8. The body's front face is
    // half a unit ahead of the railcar's position.
    Box("siding", {0, 0, 10}, {1, 1, 4});
    SceneObject* railcar = SceneObject::Create("railcar");
    Box("body", {0, 0, 0}, Vec3(1.0f), true, railcar);
    StepPhysics();
    // Only the parent moves; the body's own local position never changes. The loop stops at the
    // first report, so the railcar's position afterwards tells which step found the overlap. Step
    // 16 reaches z = 8, and the cap of 20 ends the test if nothing is ever reported.
    for (int i = 0; i < 20 && log.empty(); ++i) {
        railcar->setPosition(railcar->position() + Vec3(0, 0, 0.5f));
        StepPhysics();
    }
    EXPECT_EQ(Take(), (Log{"siding<-body", "body<-siding"}));
    // At 7.5 the boxes only touch; 8 is the first step of real overlap.
    EXPECT_NEAR(railcar->position().z, 8.0f, 1e-4f);
}

TEST_F(TriggerTest, TurnedBoxesWhoseBoundsOverlapButNotTheBoxesGiveNothing) {
    // Unit boxes turned 45 degrees about y, side by side along their own x axis.
    const Vec3 across = glm::normalize(Vec3(1, 0, -1));
    // At 1.1 apart along their shared x axis the unit boxes leave a gap of 0.1. Their axis-aligned
    // bounds reach about 0.707 from each centre, while the centres differ by only 0.778 in x and
    // in z, so the bounds do overlap.
    SceneObject* a = Trigger("a", {0, 0, 0});
    SceneObject* b = Trigger("b", across * 1.1f);
    a->setEulerAngles({0, 45, 0});
    b->setEulerAngles({0, 45, 0});
    // Guards the premise: if the bounds were apart, an empty log would say nothing about the test
    // on the turned boxes themselves.
    ASSERT_TRUE(
        a->GetComponent<BoxCollider>()->bounds().Intersects(b->GetComponent<BoxCollider>()->bounds()));
    StepPhysics(3);
    EXPECT_EQ(Take(), Log{});

    // 0.9 is below the box width of 1, so now the boxes themselves overlap by 0.1.
    b->setPosition(across * 0.9f);
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"a<-b", "b<-a"}));
}

// Both pairs overlap by half a unit, and the 20 units between them keep the solids out of reach of
// the triggers. At least one side must be a trigger for a report.
TEST_F(TriggerTest, SolidPairsGiveNothingAndTriggerPairsCount) {
    Box("solid1", {0, 0, 0});
    Box("solid2", {0.5f, 0, 0});
    Trigger("trigger1", {20, 0, 0});
    Trigger("trigger2", {20.5f, 0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"trigger1<-trigger2", "trigger2<-trigger1"}));
}

// The creation order late, b, c, a differs both from the alphabet and from the order along x,
// which is a, b, c, so neither of those sortings could pass. The solids b, c and a also overlap
// one another but add no lines.
TEST_F(TriggerTest, PairsAreDeliveredInTheOrderOfTheCollidersCreation) {
    SceneObject* late = Trigger("late", {30, 0, 0});
    Box("b", {0, 0, 0});
    Box("c", {0.5f, 0, 0});
    Box("a", {-0.5f, 0, 0});
    late->setPosition({0, 0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"late<-b", "b<-late", "late<-c", "c<-late", "late<-a", "a<-late"}));
}

// The probe's line is expected twice: once from the logging it already has when Trigger returns
// it, and once from `second`. The disabled `quiet` would make it three.
TEST_F(TriggerTest, EveryEnabledComponentOfTheObjectHearsIt) {
    Box("wall", {0, 0, 0});
    SceneObject* probe = Trigger("probe", {0, 0, 0});
    auto* quiet = probe->AddComponent<test::ContactLog>();
    quiet->log = &log;
    quiet->setEnabled(false);
    auto* second = probe->AddComponent<test::ContactLog>();
    second->log = &log;
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"wall<-probe", "probe<-wall", "probe<-wall"}));
}

// A trigger and a wall that overlap; `silence` takes one of them out, which must leave no contacts
// and no ray hits on it.
struct Silencer {
    // Shown by SCOPED_TRACE when a check fails, since all the cases run inside a single test.
    const char* name;
    std::function<void(SceneObject* trigger, SceneObject* wall)> silence;
    bool wallStillHit;  // the wall, in front of the trigger, stays pickable
};

const Silencer kSilencers[] = {
    {"trigger disabled",
     [](SceneObject* t, SceneObject*) { t->GetComponent<BoxCollider>()->setEnabled(false); }, true},
    {"wall disabled", [](SceneObject*, SceneObject* w) { w->GetComponent<BoxCollider>()->setEnabled(false); },
     false},
    {"trigger object inactive", [](SceneObject* t, SceneObject*) { t->SetActive(false); }, true},
    {"wall's parent inactive", [](SceneObject*, SceneObject* w) { w->parent()->SetActive(false); }, false},
    {"wall being destroyed", [](SceneObject*, SceneObject* w) { Destroy(w); }, false},
    {"wall collider being destroyed",
     [](SceneObject*, SceneObject* w) { Destroy(w->GetComponent<BoxCollider>()); }, false},
};

TEST_F(TriggerTest, SilencedCollidersTakePartInNothing) {
    // Each round builds a fresh pair, silences one side before the first step, and clears up, so
    // that no collider or report reaches the next round.
    for (const Silencer& s : kSilencers) {
        SCOPED_TRACE(s.name);
        SceneObject* holder = SceneObject::Create("holder");
        // The wall hangs under a holder because one case switches off the wall's parent. It also
        // lets the cleanup remove the wall through the holder, whatever the case did to it.
        SceneObject* wall = Box("wall", {0, 0, 0}, Vec3(1.0f), false, holder);
        SceneObject* trigger = Trigger("trigger", {0, 0, 0.5f});
        s.silence(trigger, wall);
        StepPhysics();
        EXPECT_EQ(Take(), Log{});

        RaycastHit hit;
        // The ray runs along +z and meets the wall's face at z = -0.5 before the trigger's at z =
        // 0. With the wall silenced, the trigger is the nearest hit, which also shows that rays do
        // hit triggers.
        const bool any = engine->physics().Raycast({{0, 0, -10}, {0, 0, 1}}, 100.0f, hit);
        ASSERT_TRUE(any);
        EXPECT_EQ(hit.collider->sceneObject().name(), s.wallStillHit ? "wall" : "trigger");

        // The step carries the removal through, and the Take drops anything still logged.
        Destroy(holder);
        Destroy(trigger);
        StepPhysics();
        Take();
    }
}

TEST_F(TriggerTest, SwitchingACollidersOffAndOnWhileOverlappingEntersAgain) {
    Box("wall", {0, 0, 0});
    SceneObject* probe = Trigger("probe", {0, 0, 0});
    StepPhysics();
    Take();
    // The step while the collider is off ends the pair, so the unmoved probe counts as newly
    // arrived once it is back. The second half does the same through the object's active state.
    probe->GetComponent<BoxCollider>()->setEnabled(false);
    StepPhysics();
    probe->GetComponent<BoxCollider>()->setEnabled(true);
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"wall<-probe", "probe<-wall"}));
    probe->SetActive(false);
    StepPhysics();
    probe->SetActive(true);
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"wall<-probe", "probe<-wall"}));
}

TEST_F(TriggerTest, ColliderOnAnObjectThatWasNeverActiveJoinsWhenActivated) {
    Box("wall", {0, 0, 0});
    SceneObject* hidden = SceneObject::Create("hidden");
    // Switched off before the collider is added, so the collider first comes to exist on an
    // inactive object and has to be picked up at activation.
    hidden->SetActive(false);
    Box("probe", {0, 0, 0}, Vec3(1.0f), true, hidden);
    StepPhysics(2);
    EXPECT_EQ(Take(), Log{});
    hidden->SetActive(true);
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"wall<-probe", "probe<-wall"}));
}

TEST_F(TriggerTest, ResizingOrScalingIntoAnotherBoxIsAnOverlap) {
    Box("wall", {0, 0, 0});
    // Above and below the wall's middle, so that the two never meet each other.
    SceneObject* grows = Trigger("grows", {2, 0.3f, 0}, {1, 0.4f, 1});
    SceneObject* scaled = Trigger("scaled", {0, -0.3f, 3}, {1, 0.4f, 1});
    StepPhysics();
    EXPECT_EQ(Take(), Log{});
    // Widened to 4 about x = 2, this box spans x from 0 to 4 and reaches half a unit into the
    // wall. Scaling the other by 6 about z = 3 makes it span z from 0 to 6, with the same result.
    grows->GetComponent<BoxCollider>()->setSize({4, 0.4f, 1});
    scaled->setLocalScale({1, 1, 6});
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"wall<-grows", "grows<-wall", "wall<-scaled", "scaled<-wall"}));
}

// The expected overlap needs both the turn and the scale. Without the parent's turn the box would
// sit near (10, 0, 10), and without the scale near (0, 0, 5), both clear of the wall.
TEST_F(TriggerTest, OffsetCentreCountsInTheParentsSpace) {
    Box("wall", {0, 0, 0});
    SceneObject* parent = SceneObject::Create("parent");
    parent->setPosition({0, 0, 10});
    parent->setEulerAngles({0, 90, 0});
    SceneObject* probe = Box("probe", {0, 0, 10}, Vec3(1.0f), true, parent);
    probe->setLocalScale({2, 2, 2});
    // Local x turned by the parent points along world -z, so centre (5, 0, 0) at scale 2 sits at the origin.
    probe->GetComponent<BoxCollider>()->setCenter({5, 0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"wall<-probe", "probe<-wall"}));
}

// The crate's underside starts at y = -0.5 and the zone's top is at -4.5, so it drops 4 units
// before they meet. One enter per side is expected, however many steps the overlap lasts.
TEST_F(TriggerTest, FallingBodyEntersATriggerBelow) {
    Trigger("zone", {0, -5, 0}, {4, 1, 4});
    SceneObject* crate = Box("crate", {0, 0, 0});
    crate->AddComponent<Rigidbody>();
    StepPhysics(60);
    EXPECT_EQ(Take(), (Log{"zone<-crate", "crate<-zone"}));
}

TEST_F(TriggerTest, ContactsWithinOneBodyAreNotReported) {
    SceneObject* car = Box("car", {0, 0, 0});
    Box("lock", {0, 0, 0}, Vec3(0.5f), true, car);
    StepPhysics();
    EXPECT_EQ(Take(), (Log{"car<-lock", "lock<-car"})) << "two static colliders do meet";
    // Gravity is off so that the car stays in place.
    car->AddComponent<Rigidbody>()->setUseGravity(false);
    // Switching the car's collider off for a step ends the earlier pair. Otherwise the empty log
    // below could merely mean that an old overlap was continuing.
    car->GetComponent<BoxCollider>()->setEnabled(false);
    StepPhysics();
    car->GetComponent<BoxCollider>()->setEnabled(true);
    StepPhysics(3);
    EXPECT_EQ(Take(), Log{}) << "the lock now rides on the car's body";
}

}  // namespace
}  // namespace ym
