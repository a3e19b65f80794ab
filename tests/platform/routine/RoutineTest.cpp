#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace ym {
namespace {

std::vector<std::string> g_Events;

void Mark(const std::string& what) { g_Events.push_back(what + "@" + std::to_string(Time::frameCount())); }

class Host : public Component {
public:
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
        struct Guard {
            ~Guard() { g_Events.push_back("unwound"); }
        } guard;
        for (;;) co_await NextFrame();
    }
};

class RoutineTest : public test::EngineTest {
protected:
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

TEST_F(RoutineTest, PhysicsWaitResumesBeforeUpdatesAndAFrameWaitAfterThemInTheNextFrame) {
    host->StartRoutine(host->PhysicsThenFrame());
    host->StartRoutine(host->FrameOnly());
    g_Events.clear();
    // 0.02 s per frame: exactly one physics step per frame.
    Step(0.02f);
    Step(0.02f);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"physics@2", "update@2", "frame-only@2", "update@3", "frame@3"}));
}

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
    auto count = [](const char* prefix) {
        return std::count_if(g_Events.begin(), g_Events.end(),
                             [prefix](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    };
    StepSeconds(0.35, 0.1f);
    EXPECT_EQ(count("real@"), 0);
    StepSeconds(2.0, 0.1f);
    EXPECT_EQ(count("real@"), 1);
    EXPECT_EQ(count("game@"), 0);
    Time::setTimeScale(1.0f);
    StepSeconds(0.6, 0.1f);
    EXPECT_NE(std::find_if(g_Events.begin(), g_Events.end(),
                           [](const std::string& e) { return e.rfind("game@", 0) == 0; }),
              g_Events.end());
}

TEST_F(RoutineTest, FramesWaitsThatManyFrames) {
    host->StartRoutine(host->WaitFrames(4));
    g_Events.clear();
    StepFrames(4);
    EXPECT_EQ(g_Events.back(), "frames@5");
}

TEST_F(RoutineTest, CancelledWhenItsOwnerIsDestroyed) {
    host->StartRoutine(host->Forever());
    Step();
    Destroy(&host->sceneObject());
    Step();
    EXPECT_EQ(g_Events.back(), "unwound");
    EXPECT_EQ(engine->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StoppedByItsHandle) {
    RoutineHandle h = host->StartRoutine(host->WaitFrames(3));
    EXPECT_TRUE(engine->routines().IsRunning(h));
    host->StopRoutine(h);
    StepFrames(5);
    EXPECT_FALSE(engine->routines().IsRunning(h));
    EXPECT_EQ(std::count_if(g_Events.begin(), g_Events.end(),
                            [](const std::string& e) { return e.rfind("frames", 0) == 0; }),
              0);
}

}  // namespace
}  // namespace ym
