// What a siding does when the railcars of a move stop in it: bombs count down once per move, a
// complete siding puts out its bombs and departs, a locked one shakes its locks instead.
#include <gtest/gtest.h>

#include <vector>

#include "elements/RailcarBomb.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "support/YardFixture.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

// Loads small yards from JSON, taps sidings to send railcars, steps the engine and reads bomb
// turns, locks and locomotives once railcars have stopped. A level has to be loaded before Bomb or
// CarAt can find a railcar. Railcars change hands at the tap, so a test reaches arriving ones
// through their target siding while they still drive. Several bombs stand in sidings that take no
// part in the move, which shows that the countdown covers the whole yard.
class StopHandlerTest : public test::YardTest {
protected:
    // A burning bomb of `turns` on the railcar.
    RailcarBomb* Bomb(Railcar* car, int turns) {
        RailcarBomb* bomb = test::hand::MakeBomb("Bomb", car->sceneObject().position(), turns);
        // The bomb is made at the railcar's position and then hung under it; setBomb is a separate
        // step that ties it to the railcar.
        bomb->sceneObject().SetParent(&car->sceneObject(), true);
        car->setBomb(bomb);
        return bomb;
    }
};

TEST_F(StopHandlerTest, AMoveOfThreeRailcarsCountsTheBombsDownOnceWhenTheLastOneStops) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["blue", "blue", "blue"]},
                                          {"id": "B", "rails": 3, "locomotive": false},
                                          {"id": "C", "rails": 2, "railcars": ["red"]}]})"));
    RailcarBomb* bomb = Bomb(CarAt("C", 0), 5);
    Step();
    EXPECT_EQ(bomb->m_TurnText->text(), "5");
    // All three blue railcars go in one move and fill B. B has no locomotive, so they are still
    // there to be checked after the last stop.
    Tap("A");
    Tap("B");
    ASSERT_EQ(CarCount("B"), 3);
    // Seen by a handler registered after the siding's own, at each stop.
    std::vector<int> turnsAtStops;
    for (int i = 0; i < 3; ++i)
        CarAt("B", i)->onStopMove.Add([&](Railcar&) { turnsAtStops.push_back(bomb->turn()); });
    ASSERT_TRUE(StepUntilIdle());
    // The first two stops leave the count at 5. The third ends the move, and the siding's handler,
    // running before this one, has already brought it to 4.
    EXPECT_EQ(turnsAtStops, (std::vector<int>{5, 5, 4}));
    EXPECT_EQ(bomb->turn(), 4);
    EXPECT_EQ(bomb->m_TurnText->text(), "4");
}

TEST_F(StopHandlerTest, TwoMovesIntoOneSidingAtTheSameTimeCountOnceAndIntoTwoSidingsTwice) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["blue"]},
                                          {"id": "B", "rails": 3},
                                          {"id": "C", "rails": 2, "railcars": ["blue"]},
                                          {"id": "D", "rails": 2, "railcars": ["red"]},
                                          {"id": "E", "rails": 2, "railcars": ["green"]},
                                          {"id": "F", "rails": 3}]})"));
    RailcarBomb* bomb = Bomb(CarAt("D", 0), 5);
    Step();
    // No frame passes between the two sends, so both railcars drive into B together. B then holds
    // two of three and stays incomplete, and the bomb goes from 5 to 4, not to 3.
    Tap("A");
    Tap("B");
    Tap("C");
    Tap("B");
    ASSERT_EQ(CarCount("B"), 2);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(bomb->turn(), 4);

    Tap("B");  // the two blue railcars
    Tap("F");
    // Green goes into A, which the first send emptied, while the blue pair drives to F. Two
    // targets finish, so 4 becomes 2 although three railcars stop.
    Tap("E");
    Tap("A");
    ASSERT_EQ(CarCount("F"), 2);
    ASSERT_EQ(CarCount("A"), 1);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(bomb->turn(), 2);
}

TEST_F(StopHandlerTest, AMoveThatCompletesASidingPutsOutItsBombBeforeTheCountdownAndTheTrainLeaves) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["blue"]},
                                          {"id": "B", "rails": 3, "railcars": ["blue", "blue"]},
                                          {"id": "C", "rails": 2, "railcars": ["red"]}]})"));
    // One more count would bring this bomb to 0, so a turn that stays at 1 proves the order: put
    // out first, count afterwards.
    RailcarBomb* own = Bomb(CarAt("B", 0), 1);
    RailcarBomb* other = Bomb(CarAt("C", 0), 5);
    Step();
    Tap("A");
    Tap("B");
    Railcar* arriving = CarAt("B", 2);
    ASSERT_NE(arriving, nullptr);
    auto moving = [&] {
        const Railcar::State st = arriving->state();
        return st == Railcar::State::MOVE_FASTER || st == Railcar::State::MOVE_LINEAR ||
               st == Railcar::State::MOVE_SLOWER;
    };
    // Stepping ends in the very frame the railcar leaves its driving states; StepUntilIdle would
    // run on until the train is gone. The cap of 600 keeps a railcar that never stops from hanging
    // the test.
    for (int i = 0; i < 600 && moving(); ++i) Step();
    // The train sets off at once: its railcars are taken into it in the frame of the stop.
    EXPECT_EQ(arriving->state(), Railcar::State::COMPLETED);
    // Put out, so a bomb on its last turn does not go off; every other bomb counts down.
    EXPECT_FALSE(own->burning());
    EXPECT_EQ(own->turn(), 1);
    EXPECT_EQ(other->turn(), 4);
    Locomotive* locomotive = Siding("B")->locomotive();
    StepSeconds(0.6);
    EXPECT_EQ(locomotive->state(), Locomotive::State::FORWARD);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(CarCount("B"), 0);
    EXPECT_EQ(locomotive->state(), Locomotive::State::IDLE);
    EXPECT_TRUE(RailBranch::railCarHistory().empty());
}

TEST_F(StopHandlerTest, ACompleteSidingHoldingALockShakesItAndSendsNoTrain) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["blue"]},
                                          {"id": "B", "rails": 2, "railcars": ["blue"]},
                                          {"id": "C", "rails": 2, "railcars": ["red"]}]})"));
    // The lock sits on the head railcar, so the send is still accepted. B ends up full and of one
    // colour, and only the lock holds the train back.
    test::hand::AddLock(CarAt("B", 0));
    Tap("A");
    Tap("B");
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(TraceCount("trigger", "Lock", "Shake"), 1);
    // Time enough for a train that is merely late: without a lock, the locomotive is already in
    // FORWARD after 0.6 seconds.
    StepSeconds(2.0);
    EXPECT_EQ(CarCount("B"), 2);
    EXPECT_EQ(Siding("B")->locomotive()->state(), Locomotive::State::IDLE);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(CarAt("B", i)->state(), Railcar::State::STOP);
}

TEST_F(StopHandlerTest, RailcarsPlacedByTheLevelOrMovedByHandDoNotStirTheirSiding) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["blue"]},
                                          {"id": "B", "rails": 2, "railcars": ["red"]}]})"));
    RailcarBomb* bomb = Bomb(CarAt("B", 0), 5);
    Step();
    Railcar* car = CarAt("A", 0);
    // Starting the railcar directly, towards the free rail of its own siding, bypasses the tap and
    // the send, and its stop leaves the bomb at 5.
    ASSERT_TRUE(car->StartMove(RailAt("A", 1), false));
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(bomb->turn(), 5);
}

}  // namespace
}  // namespace ym
