/*
 * Checks when routines resume within a frame and when they are dropped. Routines and updates write
 * events such as "physics@2", a label and the frame number, into one global list, so its order is
 * the order of execution. The tests start routines, step the engine by chosen frame lengths and
 * compare the list. At 0.02 s per physics step, the frame length decides how many physics steps a
 * frame holds. Later tests destroy the owner, or something above it, while a routine is waiting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/routine/Routine.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

// Shared by all tests in the file, so each fixture or test clears it before it starts recording.
std::vector<std::string> g_Events;

void Mark(const std::string& what) {
    g_Events.push_back(what + "@" + std::to_string(Time::frameCount()));
}

class Host : public Component {
public:
    // Marks where updates fall in a frame, so that the order of resumption can be read against it.
    void OnUpdate() override { Mark("update"); }

    Routine PhysicsThenFrame() {
        Mark("begin");
        co_await NextPhysicsStep();
        Mark("physics");
        co_await NextFrame();
        Mark("frame");
    }
    Routine FrameOnly() {
        co_await NextFrame();
        Mark("frame-only");
    }
    Routine WaitGame(double s) {
        co_await Seconds(s);
        Mark("game");
    }
    Routine WaitReal(double s) {
        co_await RealSeconds(s);
        Mark("real");
    }
    Routine WaitFrames(int n) {
        co_await Frames(n);
        Mark("frames");
    }
    Routine Forever() {
        // Lives in the suspended routine's own frame. The loop never ends, so its destructor can
        // run only when the routine is destroyed while waiting.
        struct Guard {
            ~Guard() { g_Events.push_back("unwound"); }
        } guard;
        for (;;) co_await NextFrame();
    }
};

class RoutineTest : public test::EngineTest {
protected:
    // Leaves the host started and the frame counter at 1, which the frame numbers in the expected
    // events build on.
    void SetUp() override {
        EngineTest::SetUp();
        g_Events.clear();
        host = SceneObject::Create("host")->AddComponent<Host>();
        Step();  // host has started
        g_Events.clear();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    host->StartRoutine(host->PhysicsThenFrame());
    EXPECT_EQ(g_Events, (std::vector<std::string>{"begin@1"}));
}

// In frame 2 the physics wait ends before the update and the other routine's frame wait after it.
// The first routine began its frame wait during frame 2, so that one ends only in frame 3.
TEST_F(RoutineTest, PhysicsWaitResumesBeforeUpdatesAndAFrameWaitAfterThemInTheNextFrame) {
    host->StartRoutine(host->PhysicsThenFrame());
    host->StartRoutine(host->FrameOnly());
    g_Events.clear();
    // 0.02 s per frame: exactly one physics step per frame.
    Step(0.02f);
    Step(0.02f);
    EXPECT_EQ(g_Events,
              (std::vector<std::string>{"physics@2", "update@2", "frame-only@2", "update@3", "frame@3"}));
}

// The routine resumes in the first of the five steps and then waits for a frame. The frame waits
// of frame 2 are still to be handled at that point, but this one must hold until frame 3.
TEST_F(RoutineTest, NeverResumesTwiceInOneFrame) {
    host->StartRoutine(host->PhysicsThenFrame());
    g_Events.clear();
    Step(0.1f);  // five physics steps in one frame
    EXPECT_EQ(g_Events, (std::vector<std::string>{"physics@2", "update@2"}));
}

TEST_F(RoutineTest, GameSecondsStopAtTimeScaleZeroWhileRealSecondsGoOn) {
    Time::setTimeScale(0.0f);
    host->StartRoutine(host->WaitGame(0.5));
    host->StartRoutine(host->WaitReal(0.5));
    g_Events.clear();
    // Counts the events that start with the prefix; rfind from position 0 can match only at the
    // very beginning.
    auto count = [](const char* prefix) {
        return std::count_if(g_Events.begin(), g_Events.end(),
                             [prefix](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    };
    // 0.35 s is short of the 0.5 s wait, and the following 2 s are well past it. Game time stands
    // still throughout, so only the real wait may end.
    StepSeconds(0.35, 0.1f);
    EXPECT_EQ(count("real@"), 0);
    StepSeconds(2.0, 0.1f);
    EXPECT_EQ(count("real@"), 1);
    EXPECT_EQ(count("game@"), 0);
    Time::setTimeScale(1.0f);
    // Once time runs again, 0.6 s of game time completes the 0.5 s wait, which was paused and not
    // lost.
    StepSeconds(0.6, 0.1f);
    EXPECT_NE(std::find_if(g_Events.begin(), g_Events.end(),
                           [](const std::string& e) { return e.rfind("game@", 0) == 0; }),
              g_Events.end());
}

TEST_F(RoutineTest, FramesWaitsThatManyFrames) {
    host->StartRoutine(host->WaitFrames(4));
    g_Events.clear();
    StepFrames(4);
    // Started in frame 1, so four frames later is frame 5. It is the last event because the update
    // of that frame comes before it.
    EXPECT_EQ(g_Events.back(), "frames@5");
}

TEST_F(RoutineTest, CancelledWhenItsOwnerIsDestroyed) {
    host->StartRoutine(host->Forever());
    Step();
    // The routine is suspended at this point. The next step removes the object and must destroy
    // the routine with it.
    Destroy(&host->sceneObject());
    Step();
    EXPECT_EQ(g_Events.back(), "unwound");
    EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppedByItsHandle) {
    RoutineHandle h = host->StartRoutine(host->WaitFrames(3));
    EXPECT_TRUE(engine->routines().IsRunning(h));
    host->StopRoutine(h);
    // Runs past the three frames, so the routine would have left its mark had it not been stopped.
    // The handle can still be asked about afterwards.
    StepFrames(5);
    EXPECT_FALSE(engine->routines().IsRunning(h));
    EXPECT_EQ(std::count_if(g_Events.begin(), g_Events.end(),
                            [](const std::string& e) { return e.rfind("frames", 0) == 0; }),
              0);
}

// On a falling box: when it enters a trigger, starts a routine that waits for the next physics step
// and notes whether the box fell further meanwhile, that is whether another step ran.
class FallWatcher : public Component {
public:
    void OnTriggerEnter(BoxCollider&) override { StartRoutine(AfterNextStep()); }
    Routine AfterNextStep() {
        // Runs at once inside the physics step that reported the trigger, so y is the height in
        // that step. Resuming within the same step would find it unchanged and mark "stood".
        const float y = sceneObject().position().y;
        co_await NextPhysicsStep();
        Mark(sceneObject().position().y < y ? "fell" : "stood");
    }
};

// The parameter is the frame length in seconds.
class PhysicsStepStartTest : public test::EngineTest, public ::testing::WithParamInterface<float> {};

TEST_P(PhysicsStepStartTest, ARoutineStartedInAPhysicsStepWaitsForTheNextStep) {
    g_Events.clear();
    SceneObject* zone = SceneObject::Create("zone");
    // The crate's underside starts at -0.25 and the zone's top is at -1.5, so it falls 1.25 before
    // the trigger reports.
    zone->setPosition({0, -2, 0});
    zone->AddComponent<BoxCollider>()->setIsTrigger(true);
    SceneObject* crate = SceneObject::Create("crate");
    crate->AddComponent<BoxCollider>()->setSize(Vec3(0.5f));
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<FallWatcher>();
    // Stops at the first mark; 200 frames is the limit if none ever comes.
    for (int i = 0; i < 200 && g_Events.empty(); ++i) Step(GetParam());
    ASSERT_EQ(g_Events.size(), 1u);
    EXPECT_EQ(g_Events.front().substr(0, 4), "fell") << g_Events.front();
}

// One, two and five physics steps per frame.
INSTANTIATE_TEST_SUITE_P(FrameLengths, PhysicsStepStartTest, ::testing::Values(0.02f, 0.04f, 0.1f));

// Waits once, then runs what it was given.
class Waiter : public Component {
public:
    // Both parameters are taken by value, so the routine's frame owns copies. A reference to the
    // caller's temporary lambda would dangle by the time the wait is over.
    Routine WaitThen(RoutineWait wait, std::function<void()> then) {
        co_await wait;
        then();
    }
};

// DoomedOwnerName uses these values as indices into its list of names, so both must keep the same
// order.
enum class Doomed { TheComponent, ItsObject, ItsParent };

using DoomedOwnerCase = std::tuple<std::pair<const char*, RoutineWait>, Doomed>;

class DoomedOwnerTest : public test::EngineTest, public ::testing::WithParamInterface<DoomedOwnerCase> {};

// Both routines wait for the same thing. The killer's resumes first and marks the victim's owner
// for destruction, which leaves the object in existence for now, so the victim's routine must be
// passed over because of the mark alone.
TEST_P(DoomedOwnerTest, ARoutineWhoseOwnerIsMarkedForDestructionIsNotResumed) {
    // Plain copies, not a structured binding: the lambda below captures them.
    const auto wait = std::get<0>(GetParam());
    const Doomed doomed = std::get<1>(GetParam());
    g_Events.clear();
    SceneObject* parent = SceneObject::Create("parent");
    auto* victim = SceneObject::Create("victim", parent)->AddComponent<Waiter>();
    auto* killer = SceneObject::Create("killer")->AddComponent<Waiter>();
    Step(0.02f);
    // Started first, the killer's routine resumes first in the same pass.
    killer->StartRoutine(killer->WaitThen(wait.second, [=] {
        switch (doomed) {
            case Doomed::TheComponent:
                Destroy(victim);
                break;
            case Doomed::ItsObject:
                Destroy(&victim->sceneObject());
                break;
            case Doomed::ItsParent:
                Destroy(parent);
                break;
        }
    }));
    victim->StartRoutine(victim->WaitThen(wait.second, [] { Mark("victim"); }));
    StepFrames(3, 0.02f);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(g_Events.empty()) << g_Events.front();
    // The killer's routine has finished and the victim's must have been dropped, not left waiting.
    EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineOfAnObjectMovedOutFromUnderADyingParentGoesOn) {
    SceneObject* parent = SceneObject::Create("parent");
    auto* waiter = SceneObject::Create("waiter", parent)->AddComponent<Waiter>();
    Step();
    waiter->StartRoutine(waiter->WaitThen(NextFrame(), [] { Mark("resumed"); }));
    Destroy(parent);
    // Destroy only marks the parent, so the child can still be moved out before the next step.
    // What counts is where the object stands when its routine is due, not where it stood when
    // Destroy was called.
    waiter->sceneObject().SetParent(nullptr);
    Step();
    EXPECT_NE(std::find(g_Events.begin(), g_Events.end(), "resumed@3"), g_Events.end());
}

// The timed waits of 0.01 s are shorter than the 0.02 s frames of the test, so every kind ends
// within the three frames stepped. The names go into test names and must not contain spaces.
const std::pair<const char*, RoutineWait> kWaits[] = {
    {"NextFrame", NextFrame()},         {"Frames", Frames(1)},
    {"Seconds", Seconds(0.01)},         {"RealSeconds", RealSeconds(0.01)},
    {"PhysicsStep", NextPhysicsStep()},
};

// Builds names such as "NextFrame_ItsParent", different for every combination, as the test
// framework requires.
std::string DoomedOwnerName(const ::testing::TestParamInfo<DoomedOwnerCase>& info) {
    const char* doomed[] = {"TheComponent", "ItsObject", "ItsParent"};
    return std::string(std::get<0>(info.param).first) + "_" +
           doomed[static_cast<int>(std::get<1>(info.param))];
}

// Pairs each of the five waits with each of the three ways to lose the owner, 15 tests in all.
INSTANTIATE_TEST_SUITE_P(Waits, DoomedOwnerTest,
                         ::testing::Combine(::testing::ValuesIn(kWaits),
                                            ::testing::Values(Doomed::TheComponent, Doomed::ItsObject,
                                                              Doomed::ItsParent)),
                         DoomedOwnerName);

}  // namespace
}  // namespace ym
