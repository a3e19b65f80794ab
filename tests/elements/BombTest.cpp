// Bombs counting down once per move, put out by their departing branch, and losing the level.
#include <gtest/gtest.h>

#include "elements/RailcarBomb.h"
#include "game/Game.h"
#include "game/LevelAnalytics.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

class BombTest : public test::ElementTest {
protected:
    // The bomb riding on the named railcar.
    RailcarBomb* BombOn(const std::string& railcar) const { return Car(railcar)->bomb(); }
    // Reads the text on display, which is kept apart from turn(), so the tests can tell a stale
    // label from a wrong count.
    static std::string Label(const RailcarBomb* bomb) { return bomb->m_TurnText->text(); }
    Game* TheGame() const { return FindFirst<Game>(); }
};

TEST_F(BombTest, EachMoveCountsEveryBombDownOnceHoweverManyRailcarsItMoves) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> taps;  // sends started one after the other
    };
    // The bomb must go from 5 to 4 in both cases. Counting per railcar would leave 2 in the first,
    // and counting per send would leave 3 in the second, where both sends start before either
    // railcar has stopped.
    const Case cases[] = {
        {"a move of three railcars", {{"A", "B"}}},
        {"two moves into one branch, driving at the same time", {{"C", "B"}, {"D", "B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The yard is loaded again for each case, so the bomb is back at 5. It sits in E, which no
        // tap touches.
        LoadYard(R"({"sidings": [
            {"id": "A", "rails": 3, "locomotive": false, "railcars": ["green", "green", "green"]},
            {"id": "B", "rails": 4, "locomotive": false, "railcars": []},
            {"id": "C", "rails": 1, "locomotive": false, "railcars": ["green"]},
            {"id": "D", "rails": 1, "locomotive": false, "railcars": ["green"]},
            {"id": "E", "rails": 1, "locomotive": false, "railcars": [{"color": "red", "bomb": 5}]}]})");
        RailcarBomb* bomb = BombOn("Railcar E0");
        EXPECT_EQ(Label(bomb), "5");
        for (const auto& [from, to] : c.taps) {
            Tap(from);
            Tap(to);
        }
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(bomb->turn(), 4);
        EXPECT_EQ(Label(bomb), "4");
    }
}

TEST_F(BombTest, TheBombOfTheBranchThatAMoveCompletesIsPutOutAndItsTrainLeaves) {
    // A has two rails and B brings the second blue railcar, so this one move both completes A and
    // triggers a countdown that would take A's bomb from 1 to 0.
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "railcars": [{"color": "blue", "bomb": 1}]},
        {"id": "B", "rails": 1, "locomotive": false, "railcars": ["blue"]},
        {"id": "C", "rails": 1, "locomotive": false, "railcars": [{"color": "red", "bomb": 3}]}]})");
    RailcarBomb* completed = BombOn("Railcar A0");
    RailcarBomb* other = BombOn("Railcar C0");
    Tap("B");
    Tap("A");
    ASSERT_TRUE(StepUntil([&] { return Cars("A").empty(); }));
    EXPECT_FALSE(completed->burning());
    EXPECT_FALSE(completed->m_Clock->activeSelf());
    // The bomb keeps its 1: it was put out before the countdown could reach it, otherwise the
    // level would be lost here.
    EXPECT_EQ(completed->turn(), 1);
    EXPECT_EQ(other->turn(), 2) << "every other bomb counts";
    EXPECT_EQ(TheGame()->state, Game::State::Play);
    EXPECT_EQ(LocomotiveOf("A")->state(), Locomotive::State::FORWARD);
}

TEST_F(BombTest, ABombExplodesAtZeroLosesTheLevelAndTheYardTakesNoMoreTaps) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "railcars": [{"color": "red", "bomb": 2}]},
        {"id": "B", "rails": 3, "railcars": ["green"]},
        {"id": "C", "rails": 3, "railcars": []}]})");
    // A Ref is used for the bomb because it is destroyed when it goes off. The explosion is
    // fetched now, since it is reached through a member of the bomb and must still be checked
    // afterwards.
    Ref<RailcarBomb> bomb = BombOn("Railcar A0");
    SceneObject* explosion = bomb->m_Explosion.get();
    Tap("B");
    Tap("C");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Label(bomb.get()), "1");
    EXPECT_EQ(TheGame()->state, Game::State::Play);

    // The green railcar goes back where it came from; this second move takes the bomb from 1 to 0.
    Tap("C");
    Tap("B");
    ASSERT_TRUE(StepUntil([&] { return TheGame()->state == Game::State::Lose; }));
    EXPECT_EQ(Count(LevelAnalytics::kLevelFail), 1);
    EXPECT_TRUE(explosion->activeSelf());
    // No parent means the explosion was taken off the railcar's hierarchy, so it stays when the
    // bomb is destroyed.
    EXPECT_EQ(explosion->parent(), nullptr);
    for (RailBranch* branch : FindAll<RailBranch>()) EXPECT_FALSE(branch->enabled());
    for (Railcar* r : FindAll<Railcar>()) EXPECT_NE(r->GetComponent<Rigidbody>(), nullptr);
    Step();
    EXPECT_FALSE(bomb);

    // A and B each hold a railcar at this point, so an empty selection comes from the refused tap
    // and not from an empty siding.
    Tap("A");
    EXPECT_TRUE(RailBranch::selectedRailCars().empty());
    TapLocomotive("B");
    EXPECT_TRUE(RailBranch::selectedRailCars().empty());
}

TEST_F(BombTest, TwoBombsGoingOffInOneCountdownLoseTheLevelOnceAndRetryOnce) {
    // Both bombs start at 1 and stand outside the move from C to D, so its single countdown brings
    // both to 0 together.
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 1, "locomotive": false, "railcars": [{"color": "red", "bomb": 1}]},
        {"id": "B", "rails": 1, "locomotive": false, "railcars": [{"color": "green", "bomb": 1}]},
        {"id": "C", "rails": 2, "locomotive": false, "railcars": ["blue"]},
        {"id": "D", "rails": 2, "locomotive": false, "railcars": []}]})");
    ASSERT_EQ(Count(LevelAnalytics::kLevelStart), 1);
    std::vector<SceneObject*> explosions;
    // The explosions are collected while the bombs exist; the wait below ends only when no bomb is
    // left to ask.
    for (RailcarBomb* bomb : FindAll<RailcarBomb>()) explosions.push_back(bomb->m_Explosion.get());
    Tap("C");
    Tap("D");
    ASSERT_TRUE(StepUntil([&] { return FindAll<RailcarBomb>().empty(); }));
    for (SceneObject* explosion : explosions) EXPECT_TRUE(explosion->activeSelf()) << "both go off";
    EXPECT_EQ(Count(LevelAnalytics::kLevelFail), 1);

    // The retry reloads the same yard two seconds later, once.
    Wait(5.0);
    // Each load reports one start, so the first load and one retry make 2. A retry per bomb would
    // make 3, and the five seconds waited leave time for it to show.
    EXPECT_EQ(Count(LevelAnalytics::kLevelStart), 2);
    EXPECT_EQ(Count(LevelAnalytics::kLevelFail), 1);
    EXPECT_EQ(Game::attemptNum(), 2);
    ASSERT_NE(TheGame(), nullptr);
    EXPECT_EQ(TheGame()->state, Game::State::Play);
    EXPECT_EQ(FindAll<RailcarBomb>().size(), 2u) << "a fresh yard";
}

}  // namespace
}  // namespace ym
