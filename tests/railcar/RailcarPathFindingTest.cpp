// How a railcar finds its way to a rail: the route over the joints, the path of points, the leading
// wheel, and the moves it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/Barrier.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "railcar/Railcar.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "track/RailJoint.h"
#include "track/Rails.h"

namespace ym {
namespace {

using test::hand::MakeBarrier;
using test::hand::MakeRailcar;
using test::hand::MakeRails;
using test::hand::StraightRail;

RailJoint* J(Rail* rail, int i) {
    return rail->railJoints()[static_cast<std::size_t>(i)].get();
}

// "B@4": the joint of rail B at z = 4.
std::string Name(const RailJoint* j) {
    return j->rail()->sceneObject().name() + "@" +
           std::to_string(static_cast<int>(j->sceneObject().position().z));
}

std::vector<std::string> Route(const Railcar& car) {
    std::vector<std::string> out;
    if (const auto* joints = car.finalJoints())
        for (const Ref<RailJoint>& j : *joints) out.push_back(Name(j.get()));
    return out;
}

// The path as "rail:z" for each point.
std::vector<std::string> Path(const Railcar& car) {
    std::vector<std::string> out;
    for (const Ref<SceneObject>& p : car.paths())
        out.push_back(p->parent()->parent()->name() + ":" +
                      std::to_string(static_cast<int>(p->position().z)));
    return out;
}

std::vector<Rail*> History(const Railcar& car) {
    std::vector<Rail*> out;
    for (const Ref<Rail>& r : car.historyRails()) out.push_back(r.get());
    return out;
}

class RailcarPathFindingTest : public test::YardTest {
protected:
    // Rails A (z 0..2), B (2..4), C (4..6) in a row; each joint pair's order can be flipped.
    void MakeRow(bool flipA = false, bool flipC = false) {
        a = flipA ? StraightRail("A", {0, 0, 2}, {0, 0, 0}) : StraightRail("A", {0, 0, 0}, {0, 0, 2});
        b = StraightRail("B", {0, 0, 2}, {0, 0, 4});
        c = flipC ? StraightRail("C", {0, 0, 6}, {0, 0, 4}) : StraightRail("C", {0, 0, 4}, {0, 0, 6});
    }
    // A railcar on A sent to a rail that no track reaches: refused, standing, with no path.
    Railcar* SendToAnIsland() {
        island = StraightRail("Island", {5, 0, 0}, {5, 0, 2});
        MakeRails();
        Railcar* car = MakeRailcar("Car", {0, 0, 1});
        EXPECT_FALSE(car->StartMove(island, true));
        EXPECT_EQ(car->state(), Railcar::State::STOP);
        EXPECT_TRUE(car->paths().empty());
        return car;
    }
    bool DriveToStop(Railcar* car, double limit = 10.0) {
        const double end = engine->time().time + limit;
        while (car->state() != Railcar::State::STOP && engine->time().time < end) Step();
        return car->state() == Railcar::State::STOP;
    }
    Rail* a = nullptr;
    Rail* b = nullptr;
    Rail* c = nullptr;
    Rail* island = nullptr;
};

struct RowCase {
    bool flipA;
    bool flipC;
    std::vector<std::string> route;
};

class ThreeRailsInARowTest : public RailcarPathFindingTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ThreeRailsInARowTest, TheRouteRunsThroughTheMiddleRailAndThePathHoldsNoneOfTheStartRailsPoints) {
    MakeRow(GetParam().flipA, GetParam().flipC);
    MakeRails();
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    ASSERT_TRUE(car->StartMove(c, true));
    EXPECT_EQ(Route(*car), GetParam().route);
    // B's points in driving order, then C's, whichever joint of C is its joint 0.
    EXPECT_EQ(Path(*car), (std::vector<std::string>{"B:2", "B:3", "B:4", "C:4", "C:5", "C:6"}));
    EXPECT_EQ(car->targetRail(), c);
    ASSERT_TRUE(DriveToStop(car));
    EXPECT_NEAR(car->leadingWheel()->position().z, 6.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(JointOrders, ThreeRailsInARowTest,
                         ::testing::Values(
                             // A's joint 0 is its outer end: the route starts with A's joint that meets B.
                             RowCase{false, false, {"A@2", "B@2", "B@4", "C@4", "C@6"}},
                             // A's joint 0 meets B: the route starts with B's joint that meets A.
                             RowCase{true, false, {"B@2", "B@4", "C@4", "C@6"}},
                             // The exit is the target rail's other joint, also when that is its joint 0.
                             RowCase{false, true, {"A@2", "B@2", "B@4", "C@4", "C@6"}},
                             RowCase{true, true, {"B@2", "B@4", "C@4", "C@6"}}));

TEST_F(RailcarPathFindingTest, AFirstRecordedMoveLeavesTheStartAndTargetRailsInTheHistory) {
    MakeRow();
    MakeRails();
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    ASSERT_TRUE(car->StartMove(c, true));
    EXPECT_EQ(History(*car), (std::vector<Rail*>{a, c}));
    ASSERT_TRUE(DriveToStop(car));
    ASSERT_TRUE(car->StartMove(b, true));
    EXPECT_EQ(History(*car), (std::vector<Rail*>{a, c, b}));
    ASSERT_TRUE(DriveToStop(car));
    // A move that is not recorded leaves the history alone.
    ASSERT_TRUE(car->StartMove(a, false));
    EXPECT_EQ(History(*car), (std::vector<Rail*>{a, c, b}));
}

TEST_F(RailcarPathFindingTest, AMoveStartsAtRestAccelerating) {
    MakeRow();
    MakeRails();
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    ASSERT_TRUE(car->StartMove(c, true));
    EXPECT_EQ(car->state(), Railcar::State::MOVE_FASTER);
    EXPECT_EQ(car->speed(), 0.0f);
    EXPECT_EQ(car->currentDistance(), 0.0f);
    // From the front wheel (at z = 2) over B and C to z = 6.
    EXPECT_FLOAT_EQ(car->totalDistance(), 4.0f);
    EXPECT_FLOAT_EQ(car->slowDistance(), 5.0f);
    EXPECT_TRUE(car->GetComponent<BoxCollider>()->enabled());
}

// --- Refusals ---

TEST_F(RailcarPathFindingTest, TheRailItStandsOnIsRefusedAndTouchesNothing) {
    MakeRow();
    MakeRails();
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    EXPECT_FALSE(car->StartMove(a, true));
    EXPECT_EQ(car->state(), Railcar::State::STOP);
    EXPECT_EQ(car->targetRail(), nullptr);
    EXPECT_TRUE(car->historyRails().empty());
    EXPECT_FALSE(car->GetComponent<BoxCollider>()->enabled());
}

TEST_F(RailcarPathFindingTest, ZeroTopSpeedIsRefusedBeforeAnythingIsTouched) {
    MakeRow();
    Rails* rails = MakeRails();
    Barrier* barrier = MakeBarrier("Barrier", J(b, 1), J(c, 0));
    Step();
    rails->Communicate();  // the closed barrier's joints are linked again
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    car->m_MaxSpeed = 0.0f;
    EXPECT_FALSE(car->StartMove(c, true));
    EXPECT_TRUE(car->historyRails().empty());
    EXPECT_EQ(car->targetRail(), nullptr);
    // The barrier's links were not re-applied.
    EXPECT_EQ(barrier->state(), Barrier::State::Close);
    EXPECT_TRUE(J(b, 1)->Communicates(J(c, 0)));
    EXPECT_EQ(TraceCount("clip", "Barrier"), 0);
    car->m_MaxSpeed = -1.0f;
    EXPECT_FALSE(car->StartMove(c, true));
    EXPECT_EQ(car->state(), Railcar::State::STOP);
}

TEST_F(RailcarPathFindingTest, AnUnreachableRailIsRefusedAndNothingShakesWithoutBarriers) {
    MakeRow();
    Railcar* car = SendToAnIsland();
    // What survives: the start rail in the history and the new target.
    EXPECT_EQ(History(*car), (std::vector<Rail*>{a}));
    EXPECT_EQ(car->targetRail(), island);
    EXPECT_EQ(TraceCount("clip"), 0);
}

TEST_F(RailcarPathFindingTest, ARailUnreachableEvenThroughOpenBarriersShakesNoBarrier) {
    MakeRow();
    island = StraightRail("Island", {5, 0, 0}, {5, 0, 2});
    MakeRails();
    MakeBarrier("Barrier", J(b, 1), J(c, 0));
    Step();
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    EXPECT_FALSE(car->StartMove(island, true));
    EXPECT_EQ(TraceCount("clip", "Barrier", "BarrierShake"), 0);
}

TEST_F(RailcarPathFindingTest, AClosedBarrierInTheWayRefusesTheMoveAndShakesThenTheMoveWorksOnceItOpens) {
    MakeRow();
    Rail* beyond = StraightRail("D", {0, 0, 6}, {0, 0, 8});
    MakeRails();
    Barrier* barrier = MakeBarrier("Barrier", J(b, 1), J(c, 0));
    MakeBarrier("Elsewhere", J(c, 1), J(beyond, 0));
    Step();
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    EXPECT_FALSE(car->StartMove(c, true));
    EXPECT_EQ(car->state(), Railcar::State::STOP);
    EXPECT_EQ(TraceCount("clip", "Barrier", "BarrierShake"), 1);
    EXPECT_TRUE(Playing(barrier->sceneObject(), "BarrierShake"));
    EXPECT_EQ(TraceCount("clip", "Elsewhere"), 0);
    EXPECT_EQ(History(*car), (std::vector<Rail*>{a}));
    EXPECT_EQ(car->targetRail(), c);
    // The closed barrier stays cut after the search linked it for a look.
    EXPECT_FALSE(J(b, 1)->Communicates(J(c, 0)));

    barrier->Open();
    EXPECT_TRUE(car->StartMove(c, true));
    EXPECT_EQ(History(*car), (std::vector<Rail*>{a, c}));
    ASSERT_TRUE(DriveToStop(car));
}

TEST_F(RailcarPathFindingTest, AMoveReappliesTheBarriersAfterARebuild) {
    MakeRow();
    Rails* rails = MakeRails();
    MakeBarrier("Barrier", J(b, 1), J(c, 0));
    Step();
    rails->Communicate();
    ASSERT_TRUE(J(b, 1)->Communicates(J(c, 0)));
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    // A move that does not pass the barrier still cuts it again, and one that needs it is refused.
    ASSERT_TRUE(car->StartMove(b, true));
    EXPECT_FALSE(J(b, 1)->Communicates(J(c, 0)));
    EXPECT_FALSE(J(c, 0)->Communicates(J(b, 1)));
    ASSERT_TRUE(DriveToStop(car));
    rails->Communicate();
    EXPECT_FALSE(car->StartMove(c, true));
    EXPECT_EQ(TraceCount("clip", "Barrier", "BarrierShake"), 1);
}

TEST_F(RailcarPathFindingTest, ARailcarThatHasMovedIsRefusedByAClosedBarrierTheSameWay) {
    MakeRow();
    Rail* beyond = StraightRail("D", {0, 0, 6}, {0, 0, 8});
    MakeRails();
    MakeBarrier("Barrier", J(c, 1), J(beyond, 0));
    Step();
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    ASSERT_TRUE(car->StartMove(b, true));
    ASSERT_TRUE(DriveToStop(car));
    EXPECT_FALSE(car->StartMove(beyond, true));
    EXPECT_EQ(TraceCount("clip", "Barrier", "BarrierShake"), 1);
    EXPECT_EQ(History(*car), (std::vector<Rail*>{a, b}));
    EXPECT_EQ(car->targetRail(), beyond);
}

TEST_F(RailcarPathFindingTest, AClosedBarrierAtTheStartRailsFirstJointIsNotShaken) {
    MakeRow();
    Rail* behind = StraightRail("Z", {0, 0, -2}, {0, 0, 0});
    MakeRails();
    MakeBarrier("Barrier", J(a, 0), J(behind, 1));
    Step();
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    EXPECT_FALSE(car->StartMove(behind, true));
    EXPECT_EQ(TraceCount("clip", "Barrier", "BarrierShake"), 0);
}

// --- Track that breaks the requirement ---

// Track that the search could circle on for ever: the shape the extra-rail booster once made (a
// second rail laid over the first, so that the two meet at both ends), and three rails on one spot.
struct BadTrackCase {
    const char* name;
    void (*build)();
};

class BadTrackTest : public RailcarPathFindingTest, public ::testing::WithParamInterface<BadTrackCase> {};

TEST_P(BadTrackTest, TheSearchStopsAtAJointMetTwiceAndRefusesTheMove) {
    StraightRail("A", {0, 0, 0}, {0, 0, 2});
    GetParam().build();
    const Railcar* car = SendToAnIsland();
    EXPECT_EQ(car->finalJoints(), nullptr);
    int warnings = 0;
    for (const auto& line : engine->log().lines())
        warnings += line.text.find("the track meets itself") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BadTrackTest,
                         ::testing::Values(BadTrackCase{"RailOverRail",
                                                        [] {
                                                            StraightRail("B", {0, 0, 2}, {0, 0, 4});
                                                            StraightRail("B again", {0, 0, 2}, {0, 0, 4});
                                                        }},
                                           BadTrackCase{"ThreeJointsOnOneSpot",
                                                        [] {
                                                            StraightRail("B", {0, 0, 2}, {0, 0, 4});
                                                            StraightRail("C", {0, 0, 2}, {2, 0, 2});
                                                        }}),
                         [](const ::testing::TestParamInfo<BadTrackCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(RailcarPathFindingTest, TheSearchEndsAtTheTargetWithoutWalkingTheRestOfTheTrack) {
    // A loop beyond the target: a search that walked on after the find would meet it.
    MakeRow();
    StraightRail("D", {0, 0, 6}, {0, 0, 8});
    StraightRail("D again", {0, 0, 6}, {0, 0, 8});
    MakeRails();
    Railcar* car = MakeRailcar("Car", {0, 0, 1});
    ASSERT_TRUE(car->StartMove(b, true));
    EXPECT_EQ(Route(*car), (std::vector<std::string>{"A@2", "B@2", "B@4"}));
    EXPECT_TRUE(engine->log().lines().empty());
}

// --- The leading wheel ---

struct WheelCase {
    const char* name;
    float yawDegrees;   // the railcar's heading
    float wheelOffset;  // wheels this far ahead and behind
    bool frontLeads;
    const char* stopClip;  // played by a first car
};

class LeadingWheelTest : public RailcarPathFindingTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(LeadingWheelTest, TheWheelNearerTheFirstPointLeadsAndSetsTheStopBump) {
    const WheelCase w = GetParam();
    MakeRow();
    MakeRails();
    Railcar* car = MakeRailcar("Car", {0, 0, 1}, ElementColor::Blue, w.wheelOffset);
    car->sceneObject().setEulerAngles({0, w.yawDegrees, 0});
    car->setIsFirstCar(true);
    ASSERT_TRUE(car->StartMove(c, true));
    EXPECT_EQ(car->leadingWheel(), w.frontLeads ? car->m_FrontWheel.get() : car->m_BackWheel.get());
    ASSERT_TRUE(DriveToStop(car));
    EXPECT_EQ(TraceCount("clip", "Car", w.stopClip), 1);
    EXPECT_TRUE(Playing(car->sceneObject(), w.stopClip));
    // A railcar led by its back wheel arrives facing away from where it went.
    const float facing = car->sceneObject().forward().z;
    if (w.wheelOffset > 0.0f) {
        EXPECT_NEAR(facing, w.frontLeads ? 1.0f : -1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wheels, LeadingWheelTest,
    ::testing::Values(WheelCase{"FacingTheWay", 0.0f, 1.0f, true, "Railcar huc ve phia truoc"},
                      WheelCase{"FacingBack", 180.0f, 1.0f, false, "Railcar huc ve phia sau"},
                      // Both wheels on the centre: a tie, so the back wheel.
                      WheelCase{"Tie", 0.0f, 0.0f, false, "Railcar huc ve phia sau"}),
    [](const ::testing::TestParamInfo<WheelCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ym
