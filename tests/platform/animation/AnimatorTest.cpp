/*
 * Drives an Animator through a small state machine in frames of 1/16 s and checks which state it
 * is in, how far that state's clip has played and what pose it wrote. Each clip moves its own axis
 * (Idle y, Shake x, Unlock z), so a position tells which clip wrote it. Triggers are set between
 * frames and take effect in the next step, which takes a transition first, then advances the clip,
 * and follows an exit transition once the clip has ended.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"

namespace ym {
namespace {

using test::EventLog;
using test::kDt;
using Names = std::vector<std::string>;

// A lock: idles (looping y bob), shakes on "Shake" from any state and then idles again, opens on
// "Unlock" from idle only, calling OnUnlockEvent halfway and hiding its shackle at the end.
class AnimatorTest : public test::EngineTest {
protected:
    // The controller is complete before the animator receives it, because setController enters the
    // default state at once, without waiting for a frame.
    void SetUp() override {
        EngineTest::SetUp();
        test::RegisterEventLog();

        auto idle = std::make_shared<AnimationClip>("Idle");
        // Idle and Shake move one unit per second, so the position equals the clip time within a
        // cycle. Unlock moves four units per second, so one frame of 0.0625 s shows z = 0.25.
        idle->AddTrack("", "localPosition.y", {{0.0f, 0.0f}, {1.0f, 1.0f}});
        auto shake = std::make_shared<AnimationClip>("Shake");
        shake->AddTrack("", "localPosition.x", {{0.0f, 0.0f}, {0.5f, 0.5f}});
        auto unlock = std::make_shared<AnimationClip>("Unlock");
        unlock->AddTrack("", "localPosition.z", {{0.0f, 0.0f}, {0.5f, 2.0f}});
        // The track finds its target by name, so the child object created below has to be called
        // Shackle too.
        unlock->AddTrack("Shackle", "active", {{0.0f, 1}, {0.5f, 0}});
        unlock->AddEvent(0.25f, "OnUnlockEvent");

        controller = std::make_shared<AnimatorController>();
        // Idle is added first and stands as the default, since none is named here. It alone loops;
        // Shake has to stop at its end for the exit transition to be taken.
        controller->AddState("Idle", idle, 1.0f, true);
        controller->AddState("Shake", shake);
        controller->AddState("Unlock", unlock);
        controller->AddTransition("Idle", "Unlock", "Unlock");
        controller->AddTransition(AnimatorController::kAny, "Shake", "Shake");
        controller->AddExitTransition("Shake", "Idle");

        lock = SceneObject::Create("Lock");
        shackle = SceneObject::Create("Shackle", lock);
        events = lock->AddComponent<EventLog>();
        animator = lock->AddComponent<Animator>();
        animator->setController(controller);
    }

    std::shared_ptr<AnimatorController> controller;
    SceneObject* lock = nullptr;
    SceneObject* shackle = nullptr;
    EventLog* events = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPlaysItsClip) {
    EXPECT_EQ(animator->currentState(), "Idle");
    StepFrames(20, kDt);  // looping: 1.25 s shows 0.25
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(lock->localPosition().y, 0.25f);
}

TEST_F(AnimatorTest, ATriggerTakesItsTransitionAndIsConsumed) {
    animator->SetTrigger("Unlock");
    EXPECT_TRUE(animator->IsTriggerSet("Unlock"));
    Step(kDt);
    EXPECT_EQ(animator->currentState(), "Unlock");
    EXPECT_FALSE(animator->IsTriggerSet("Unlock"));
    EXPECT_FLOAT_EQ(animator->currentAnimationState()->time(), kDt);  // entered at 0, then advanced
    EXPECT_FLOAT_EQ(lock->localPosition().z, 0.25f);

    // Its clip calls the lock's operation once, at its moment, and then holds its last frame.
    StepFrames(3, kDt);
    // Four frames in Unlock make 0.25 s, exactly the event's time, so an event is due when the
    // clip reaches its time and not only when it passes it.
    EXPECT_EQ(events->names(), (Names{"unlock"}));
    StepFrames(40, kDt);
    EXPECT_EQ(events->names(), (Names{"unlock"}));
    EXPECT_EQ(animator->currentState(), "Unlock");
    EXPECT_FLOAT_EQ(lock->localPosition().z, 2.0f);
    EXPECT_FALSE(shackle->activeSelf());
}

TEST_F(AnimatorTest, TransitionsFromAnyStateIncludingTheCurrentOne) {
    animator->SetTrigger("Unlock");
    StepFrames(2, kDt);
    animator->SetTrigger("Shake");
    Step(kDt);
    EXPECT_EQ(animator->currentState(), "Shake");
    StepFrames(3, kDt);
    // Shaking again restarts the shake.
    animator->SetTrigger("Shake");
    Step(kDt);
    EXPECT_EQ(animator->currentState(), "Shake");
    // Without the restart the time would be 0.3125 s here: four frames already played plus this
    // one.
    EXPECT_FLOAT_EQ(animator->currentAnimationState()->time(), kDt);
}

TEST_F(AnimatorTest, AnExitTransitionIsTakenWhenTheClipReachesItsEnd) {
    animator->SetTrigger("Shake");
    StepFrames(7, kDt);
    EXPECT_EQ(animator->currentState(), "Shake");
    EXPECT_FLOAT_EQ(lock->localPosition().x, 0.4375f);
    Step(kDt);  // reaches 0.5: the end pose is applied, then idle starts
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(lock->localPosition().x, 0.5f);
    // The frame that ends the shake does not also advance Idle, so its time is still 0 and y
    // follows one frame later.
    EXPECT_FLOAT_EQ(animator->currentAnimationState()->time(), 0.0f);
    Step(kDt);
    EXPECT_FLOAT_EQ(lock->localPosition().y, kDt);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionTakesIt) {
    animator->SetTrigger("Shake");
    Step(kDt);
    // Shake has no "Unlock" transition: the trigger waits.
    animator->SetTrigger("Unlock");
    // One frame and these six make 0.4375 s, the last frame before the 0.5 s shake ends.
    StepFrames(6, kDt);
    EXPECT_EQ(animator->currentState(), "Shake");
    EXPECT_TRUE(animator->IsTriggerSet("Unlock"));
    Step(kDt);  // the shake ends: back to idle
    EXPECT_EQ(animator->currentState(), "Idle");
    Step(kDt);  // idle takes the waiting trigger
    EXPECT_EQ(animator->currentState(), "Unlock");
    EXPECT_FALSE(animator->IsTriggerSet("Unlock"));
}

TEST_F(AnimatorTest, ResetTriggerWithdrawsIt) {
    animator->SetTrigger("Unlock");
    animator->ResetTrigger("Unlock");
    StepFrames(3, kDt);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, WhileTracingTheHistoryKeepsEveryTriggerInOrder) {
    animator->SetTrigger("Unlock");
    EXPECT_TRUE(animator->triggerHistory().empty()) << "nothing is kept while tracing is off";
    animator->ResetTrigger("Unlock");
    engine->trace().setEnabled(true);
    animator->SetTrigger("Shake");
    animator->SetTrigger("Shake");
    animator->SetTrigger("NoSuchTrigger");  // kept, though no transition uses it
    Step(kDt);
    animator->SetTrigger("Unlock");
    // The history lists calls, not waiting triggers: the repeated Shake appears twice, and it
    // stays after the step has consumed it.
    EXPECT_EQ(animator->triggerHistory(), (Names{"Shake", "Shake", "NoSuchTrigger", "Unlock"}));
}

TEST_F(AnimatorTest, OneTransitionPerFrame) {
    animator->SetTrigger("Unlock");
    animator->SetTrigger("Shake");
    Step(kDt);
    EXPECT_EQ(animator->currentState(), "Unlock");  // the state's own transition comes before Any
    Step(kDt);
    // Shake was left set by the frame before and is now taken from Unlock through Any.
    EXPECT_EQ(animator->currentState(), "Shake");
}

TEST_F(AnimatorTest, PlayJumpsAndSpeedScales) {
    EXPECT_FALSE(animator->Play("Nowhere"));
    EXPECT_TRUE(animator->Play("Shake"));
    animator->setSpeed(2.0f);
    // Each frame counts double: 2 x 0.0625 x 2 = 0.25 s. Two more reach the 0.5 s end, where the
    // exit transition leads to Idle.
    StepFrames(2, kDt);
    EXPECT_FLOAT_EQ(animator->currentAnimationState()->time(), 0.25f);
    StepFrames(2, kDt);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, AnotherDefaultStateAndNoController) {
    // A copy, so the fixture's controller keeps Idle as its default.
    auto other = std::make_shared<AnimatorController>(*controller);
    other->setDefaultState("Shake");
    animator->setController(other);
    EXPECT_EQ(animator->currentState(), "Shake");
    animator->setController(nullptr);
    EXPECT_EQ(animator->currentState(), "");
    animator->SetTrigger("Shake");
    StepFrames(2, kDt);  // nothing to play, nothing breaks
    EXPECT_EQ(animator->currentAnimationState(), nullptr);
}

}  // namespace
}  // namespace ym
