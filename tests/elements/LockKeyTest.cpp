// Locks on railcars and the keys that open them when their own train departs.
#include <gtest/gtest.h>

#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "platform/animation/Animator.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

class LockKeyTest : public test::ElementTest {};

// A carries the red key, B the red lock; C and D hold the railcars that complete them.
constexpr const char* kYard = R"({"sidings": [
    {"id": "A", "rails": 2, "railcars": [{"color": "blue", "key": "red"}]},
    {"id": "B", "rails": 2, "railcars": [{"color": "green", "lock": "red"}]},
    {"id": "C", "rails": 1, "locomotive": false, "railcars": ["blue"]},
    {"id": "D", "rails": 1, "locomotive": false, "railcars": ["green"]}]})";

TEST_F(LockKeyTest, TheKeysTrainDepartsItsKeyFliesAndOpensTheLockAndTheLockedBranchThenDeparts) {
    LoadYard(kYard);
    Railcar* locked = Car("Railcar B0");
    Railcar* carrier = Car("Railcar A0");
    RailcarLock* lock = locked->railcarLock();
    ASSERT_NE(lock, nullptr);
    Ref<RailcarKey> key = carrier->railcarKey();
    ASSERT_TRUE(key);
    ASSERT_EQ(key->railcarLock(), lock);
    ASSERT_EQ(key->sceneObject().parent(), &carrier->sceneObject()) << "the key rides on its railcar";

    // B complete but locked: the stop shakes the lock and sends nothing.
    Tap("D");
    Tap("B");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Played(lock->sceneObject().name(), "Shake", "trigger"), 1);
    for (Railcar* r : Cars("B")) EXPECT_EQ(r->state(), Railcar::State::STOP);
    EXPECT_EQ(LocomotiveOf("B")->state(), Locomotive::State::IDLE);

    // A departs; the key leaves its railcar before the train moves.
    Tap("C");
    Tap("A");
    const Vec3 home = LocomotiveOf("A")->sceneObject().position();
    ASSERT_TRUE(StepUntil([&] { return Cars("A").empty(); }));
    EXPECT_EQ(key->state(), RailcarKey::State::Fly);
    EXPECT_EQ(key->sceneObject().parent(), nullptr);
    EXPECT_LE(math::Distance(LocomotiveOf("A")->sceneObject().position(), home), 1e-3f);

    // It arrives: the lock shows the key's colour and its animation opens it.
    const auto keyMaterials = key->m_MeshRenderer->sharedMaterials();
    ASSERT_TRUE(StepUntil([&] { return !key; }, 2.0));
    EXPECT_EQ(lock->m_KeyRenderer->sharedMaterials(), keyMaterials);
    EXPECT_EQ(Played(lock->sceneObject().name(), "Unlock", "trigger"), 1);
    EXPECT_EQ(locked->railcarLock(), lock) << "open only at the clip's event";
    ASSERT_TRUE(StepUntil([&] { return locked->railcarLock() == nullptr; }, 1.0));
    EXPECT_EQ(Played(locked->sceneObject().name(), "Railcar unlock effect"), 1);

    // The railcar's unlock clip ends in its reveal event: B departs without another move.
    ASSERT_TRUE(StepUntil([&] { return locked->state() == Railcar::State::COMPLETED; }, 1.0));
    ASSERT_TRUE(StepUntil([&] { return Cars("B").empty(); }, 1.0));
    EXPECT_EQ(LocomotiveOf("B")->state(), Locomotive::State::FORWARD);
}

// The opened lock's reveal event checks the branch without the lock test: a second lock on board
// does not keep the train in.
TEST_F(LockKeyTest, ABranchCompletedByAnOpenedLockLeavesWithItsOtherLockOnBoard) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "railcars": [{"color": "blue", "key": "red"}]},
        {"id": "B", "rails": 2, "railcars": [{"color": "green", "lock": "red"}, {"color": "green", "lock": "yellow"}]},
        {"id": "C", "rails": 1, "locomotive": false, "railcars": ["blue"]}]})");
    Railcar* stillLocked = Car("Railcar B1");
    RailcarLock* yellow = stillLocked->railcarLock();
    ASSERT_NE(yellow, nullptr);
    Tap("C");
    Tap("A");
    ASSERT_TRUE(StepUntil([&] { return Car("Railcar B0")->railcarLock() == nullptr; }, 5.0));
    ASSERT_TRUE(StepUntil([&] { return Cars("B").empty(); }, 2.0));
    EXPECT_EQ(stillLocked->railcarLock(), yellow);
    EXPECT_EQ(stillLocked->sceneObject().parent(), &LocomotiveOf("B")->sceneObject());
    EXPECT_EQ(yellow->sceneObject().parent(), &stillLocked->sceneObject())
        << "the lock goes with its railcar";
}

// A tap that shakes the lock while the arrived key is opening it must not stop the opening.
TEST_F(LockKeyTest, AShakeWhileTheLockIsOpeningDoesNotKeepItShut) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "railcars": [{"color": "blue", "key": "red"}]},
        {"id": "B", "rails": 3, "locomotive": false, "railcars": [{"color": "green", "lock": "red"}, "green"]},
        {"id": "C", "rails": 1, "locomotive": false, "railcars": ["blue"]}]})");
    Railcar* locked = Car("Railcar B0");
    const std::string lock = locked->railcarLock()->sceneObject().name();
    Ref<RailcarKey> key = Car("Railcar A0")->railcarKey();
    Tap("C");
    Tap("A");
    ASSERT_TRUE(StepUntil([&] { return !key; }, 5.0));
    ASSERT_EQ(Played(lock, "Unlock", "trigger"), 1);
    ASSERT_NE(locked->railcarLock(), nullptr);
    Tap("B");  // picks up the free green railcar; the walk stops at the locked one and shakes it
    ASSERT_EQ(Played(lock, "Shake", "trigger"), 1);
    RailBranch::DeselectRailcars();
    EXPECT_TRUE(StepUntil([&] { return locked->railcarLock() == nullptr; }, 2.0)) << "the lock never opened";
}

TEST_F(LockKeyTest, ALockedRailcarCannotBeSelectedAndShakesItsLock) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "locomotive": false, "railcars": [{"color": "blue", "lock": "red"}, "blue"]},
        {"id": "B", "rails": 3, "locomotive": false, "railcars": []}]})");
    const std::string lock = Car("Railcar A0")->railcarLock()->sceneObject().name();
    Tap("A");
    ASSERT_EQ(RailBranch::selectedRailCars().size(), 1u) << "only the unlocked blue railcar";
    EXPECT_EQ(RailBranch::selectedRailCars()[0].get(), Car("Railcar A1"));
    EXPECT_EQ(Played(lock, "Shake", "trigger"), 1);
    Tap("B");
    ASSERT_TRUE(WaitIdle());
    Tap("A");
    EXPECT_TRUE(RailBranch::selectedRailCars().empty());
    EXPECT_EQ(Played(lock, "Shake", "trigger"), 2);
}

}  // namespace
}  // namespace ym
