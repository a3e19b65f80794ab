// How a railcar drives its path: the speed profile, long frames, and what a stop does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/SceneObject.h"
#include "platform/idle/AmbientRest.h"
#include "platform/physics/BoxCollider.h"
#include "railcar/Railcar.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "track/Rails.h"

namespace ym {
namespace {

using test::hand::MakeRailcar;
using test::hand::MakeRails;
using test::hand::StraightRail;
using State = Railcar::State;

class RailcarMotionTest : public test::YardTest {
protected:
    // A start rail A (z -2..0) and a target rail T from z = 0 to `length`, one point per unit; the
    // railcar stands on A with its front wheel on the joint, so the path is exactly `length` long.
    Railcar* MakeLine(float length) {
        StraightRail("A", {0, 0, -2}, {0, 0, 0});
        target = StraightRail("T", {0, 0, 0}, {0, 0, length}, static_cast<int>(length) + 1);
        MakeRails();
        return MakeRailcar("Car", {0, 0, -1});
    }
    struct Frame {
        State state;
        float speed;
        float remaining;
    };
    // Drives frame by frame until the stop, recording the state after each frame.
    std::vector<Frame> Drive(Railcar* car, float dt = kFrame, int maxFrames = 2000) {
        std::vector<Frame> frames;
        for (int i = 0; i < maxFrames && car->state() != State::STOP; ++i) {
            Step(dt);
            frames.push_back({car->state(), car->speed(), car->totalDistance() - car->currentDistance()});
        }
        return frames;
    }
    Rail* target = nullptr;
};

TEST_F(RailcarMotionTest, WithTheDefaultsTheBrakingDistanceIsFiveAndTheFirstFrameRunsAtMinimumSpeed) {
    Railcar* car = MakeLine(30.0f);
    ASSERT_TRUE(car->StartMove(target, true));
    EXPECT_FLOAT_EQ(car->slowDistance(), 5.0f);
    EXPECT_FLOAT_EQ(car->totalDistance(), 30.0f);
    Step();
    // 0 + 40/60 is below the minimum of 2.
    EXPECT_FLOAT_EQ(car->speed(), 2.0f);
    EXPECT_NEAR(car->currentDistance(), 2.0f / 60.0f, 1e-6f);
    EXPECT_EQ(car->state(), State::MOVE_FASTER);
}

TEST_F(RailcarMotionTest, ALongPathAcceleratesCruisesAtTopSpeedThenBrakesForTheLastFiveUnits) {
    Railcar* car = MakeLine(30.0f);
    ASSERT_TRUE(car->StartMove(target, true));
    const std::vector<Frame> frames = Drive(car);
    ASSERT_FALSE(frames.empty());
    ASSERT_EQ(frames.back().state, State::STOP);

    // The phases come in order, each at least once.
    std::vector<State> phases;
    for (const Frame& f : frames)
        if (phases.empty() || phases.back() != f.state) phases.push_back(f.state);
    EXPECT_EQ(phases,
              (std::vector<State>{State::MOVE_FASTER, State::MOVE_LINEAR, State::MOVE_SLOWER, State::STOP}));

    int accelerating = 0;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const Frame& f = frames[i];
        const Frame& next = frames[i + 1];
        if (f.state == State::MOVE_FASTER) ++accelerating;
        if (f.state == State::MOVE_FASTER && next.state == State::MOVE_LINEAR) {
            EXPECT_FLOAT_EQ(next.speed, 20.0f);
        }
        if (f.state == State::MOVE_LINEAR) {
            EXPECT_FLOAT_EQ(f.speed, 20.0f);
            // Cruising only while more than the braking distance is left.
            EXPECT_GT(f.remaining, 5.0f);
        }
        if (next.state == State::MOVE_SLOWER && f.state == State::MOVE_LINEAR) {
            EXPECT_LE(next.remaining, 5.0f);
        }
        if (f.state == State::MOVE_SLOWER) {
            EXPECT_GE(f.speed, 2.0f);
            EXPECT_LE(next.speed, f.speed);
        }
    }
    // About half a second of speeding up: 2 + 40 t reaches 20 at t = 0.45 s.
    EXPECT_NEAR(accelerating, 27, 2);
    EXPECT_GE(car->speed(), 2.0f);
    EXPECT_NEAR(car->leadingWheel()->position().z, 30.0f, 1e-4f);
    EXPECT_NEAR(car->currentDistance(), 30.0f, 1e-3f);
}

TEST_F(RailcarMotionTest, APathShorterThanTheRunUpStopsWhileStillAccelerating) {
    Railcar* car = MakeLine(2.0f);
    ASSERT_TRUE(car->StartMove(target, true));
    const std::vector<Frame> frames = Drive(car);
    ASSERT_FALSE(frames.empty());
    for (std::size_t i = 0; i + 1 < frames.size(); ++i)
        EXPECT_EQ(frames[i].state, State::MOVE_FASTER) << "frame " << i;
    EXPECT_EQ(frames.back().state, State::STOP);
    // It stops dead at the speed it had, well below the top.
    EXPECT_LT(car->speed(), 20.0f);
    EXPECT_GT(car->speed(), 2.0f);
    EXPECT_NEAR(car->leadingWheel()->position().z, 2.0f, 1e-5f);
}

TEST_F(RailcarMotionTest, OneLongFramePassesEveryPointLandsExactlyOnTheLastAndStopsInThatFrame) {
    // An L-shaped target: up z to 2, then along x to 2.
    StraightRail("A", {0, 0, -2}, {0, 0, 0});
    Rail* l = StraightRail("L", {0, 0, 0}, {2, 0, 2}, 5);
    SceneObject* group = l->sceneObject().FindChild("P_0_1");
    ASSERT_NE(group, nullptr);
    const Vec3 corners[5] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 2}, {2, 0, 2}};
    for (int i = 0; i < 5; ++i) group->GetChild(i)->setPosition(corners[i]);
    MakeRails();
    Railcar* car = MakeRailcar("Car", {0, 0, -1});
    car->m_MaxSpeed = 200.0f;
    car->m_MinSpeed = 100.0f;
    int stops = 0;
    car->onStopMove.Add([&](Railcar&) { ++stops; });
    ASSERT_TRUE(car->StartMove(l, true));
    EXPECT_FLOAT_EQ(car->totalDistance(), 4.0f);

    Step(0.1f);  // a budget of 10 units against a path of 4
    EXPECT_EQ(car->state(), State::STOP);
    EXPECT_EQ(stops, 1);
    const Vec3 wheel = car->leadingWheel()->position();
    EXPECT_NEAR(wheel.x, 2.0f, 1e-5f);
    EXPECT_NEAR(wheel.z, 2.0f, 1e-5f);
    // Every point was driven to, corner by corner: the distance is the whole path, not a short cut.
    EXPECT_NEAR(car->currentDistance(), 4.0f, 1e-5f);
    // Aligned exactly with the last segment (along +x).
    EXPECT_NEAR(car->sceneObject().forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(car->sceneObject().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(car->sceneObject().position().z, 2.0f, 1e-5f);
    Step(0.1f);
    EXPECT_EQ(stops, 1);
}

TEST_F(RailcarMotionTest, AShortFrameStopsShortOfThePointItHeadsFor) {
    Railcar* car = MakeLine(4.0f);
    ASSERT_TRUE(car->StartMove(target, true));
    Step(0.1f);  // speed max(2, 4) = 4: 0.4 units
    EXPECT_FLOAT_EQ(car->speed(), 4.0f);
    EXPECT_NEAR(car->leadingWheel()->position().z, 0.4f, 1e-5f);
    EXPECT_NEAR(car->currentDistance(), 0.4f, 1e-5f);
    EXPECT_EQ(car->state(), State::MOVE_FASTER);
}

TEST_F(RailcarMotionTest, ADestroyedPathPointHoldsTheRailcarInItsMoveWithoutStopping) {
    Railcar* car = MakeLine(4.0f);
    ASSERT_TRUE(car->StartMove(target, true));
    ASSERT_EQ(car->paths().size(), 5u);
    Destroy(car->paths()[4].get());
    int stops = 0;
    car->onStopMove.Add([&](Railcar&) { ++stops; });
    StepSeconds(2.0);
    EXPECT_NE(car->state(), State::STOP);
    EXPECT_EQ(stops, 0);
    // It got as far as the last point still standing.
    EXPECT_NEAR(car->leadingWheel()->position().z, 3.0f, 1e-5f);
}

// --- What a stop does ---

TEST_F(RailcarMotionTest, TheColliderIsOnOnlyWhileMoving) {
    Railcar* car = MakeLine(4.0f);
    BoxCollider* box = car->GetComponent<BoxCollider>();
    EXPECT_FALSE(box->enabled());
    ASSERT_TRUE(car->StartMove(target, true));
    EXPECT_TRUE(box->enabled());
    Step();
    EXPECT_TRUE(box->enabled());
    Drive(car);
    EXPECT_EQ(car->state(), State::STOP);
    EXPECT_FALSE(box->enabled());
}

struct StopCase {
    const char* name;
    bool firstCar;
    float yawDegrees;
    const char* clip;
    int sounds;
};

class StopBumpTest : public RailcarMotionTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopBumpTest, TheStopPlaysTheBumpOfItsLeadingWheelAndOnlyAFirstCarSounds) {
    const StopCase c = GetParam();
    Railcar* car = MakeLine(4.0f);
    car->sceneObject().setEulerAngles({0, c.yawDegrees, 0});
    car->setIsFirstCar(c.firstCar);
    ASSERT_TRUE(car->StartMove(target, true));
    Drive(car);
    EXPECT_EQ(TraceCount("clip", "Car", c.clip), 1);
    EXPECT_TRUE(Playing(car->sceneObject(), c.clip));
    EXPECT_EQ(audio().Count(RecordingAudioBackend::Event::Kind::Play, "Car"), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopBumpTest,
    ::testing::Values(StopCase{"FirstFront", true, 0.0f, "Railcar huc ve phia truoc", 1},
                      StopCase{"FirstBack", true, 180.0f, "Railcar huc ve phia sau", 1},
                      StopCase{"OtherFront", false, 0.0f, "Railcar huc ve phia truoc no effect", 0},
                      StopCase{"OtherBack", false, 180.0f, "Railcar huc ve phia sau no effect", 0}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

TEST_F(RailcarMotionTest, StopSubscribersRunInOrderAfterTheRailcarHasStoppedAndSwitchedItsColliderOff) {
    Railcar* car = MakeLine(4.0f);
    std::vector<std::string> calls;
    car->onStopMove.Add([&](Railcar& r) {
        EXPECT_EQ(&r, car);
        EXPECT_EQ(r.state(), State::STOP);
        EXPECT_FALSE(r.GetComponent<BoxCollider>()->enabled());
        calls.push_back("first");
    });
    car->onStopMove.Add([&](Railcar&) { calls.push_back("second"); });
    const uint32_t third = car->onStopMove.Add([&](Railcar&) { calls.push_back("third"); });
    car->onStopMove.Remove(third);
    ASSERT_TRUE(car->StartMove(target, true));
    Drive(car);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RailcarMotionTest, AllRailcarsStandOnlyWhenNoneMovesOrHasLeftWithATrain) {
    Railcar* car = MakeLine(4.0f);
    Railcar* other = MakeRailcar("Other", {5, 0, 0});
    EXPECT_TRUE(Railcar::CheckAllCarsStop());
    ASSERT_TRUE(car->StartMove(target, true));
    EXPECT_FALSE(Railcar::CheckAllCarsStop());
    Drive(car);
    EXPECT_TRUE(Railcar::CheckAllCarsStop());
    other->setState(State::COMPLETED);
    EXPECT_FALSE(Railcar::CheckAllCarsStop());
}

// No clip drives a railcar, yet a drive longer than the quiet delay keeps the yard's ambient loops
// (a chimney's steam) playing all the way; standing, the yard comes to rest.
TEST_F(RailcarMotionTest, ADriveLongerThanTheQuietDelayKeepsTheAmbientLoopsAwakeAllTheWay) {
    test::NullRenderer renderer;
    engine->SetRenderer(&renderer);
    Railcar* car = MakeLine(30.0f);
    car->m_MaxSpeed = 5.0f;
    ASSERT_TRUE(car->StartMove(target, true));
    int frames = 0;
    for (; frames < 2000 && car->state() != State::STOP; ++frames) {
        Step();
        ASSERT_EQ(engine->ambientMode(), AmbientMode::Run) << "frame " << frames;
    }
    EXPECT_GT(frames, 2.0 * AmbientRest::kDelay * 60.0) << "the drive outlasts the delay";
    StepSeconds(AmbientRest::kDelay + 0.5);  // the stop's bump, then the delay
    EXPECT_TRUE(engine->ambientResting());
    engine->SetRenderer(nullptr);
}

}  // namespace
}  // namespace ym
