// The undo booster taking back the last move under the input lock.
#include <gtest/gtest.h>

#include "boosters/SupportUndoButton.h"
#include "elements/Barrier.h"
#include "elements/RailcarBomb.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "profile/User.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

class UndoTest : public test::ElementTest {
protected:
    bool Interactable() const {
        return FindFirst<SupportUndoButton>()->GetComponent<Button>()->interactable();
    }
    // A tap on C, the yard's idle siding: true when it selected (and then deselects again).
    bool TapsAccepted() {
        Tap("C");
        const bool selected = !RailBranch::selectedRailCars().empty();
        RailBranch::DeselectRailcars();
        return selected;
    }
    static bool Stands(const Railcar* r) { return r->state() == Railcar::State::STOP; }
};

// A holds, from the head, red, blue, blue; the two blue railcars go to B in one move.
constexpr const char* kYard = R"({"sidings": [
    {"id": "A", "rails": 4, "locomotive": false, "railcars": ["red", "blue", "blue"]},
    {"id": "B", "rails": 3, "locomotive": false, "railcars": []},
    {"id": "C", "rails": 1, "locomotive": false, "railcars": [{"color": "green", "bomb": 5}]}]})";

TEST_F(UndoTest, UndoingATwoRailcarMoveDrivesBothBackListsThemByTheirRailsAndGivesTheBombsATurn) {
    User::data().undo = 1;
    LoadYard(kYard);
    Railcar* first = Car("Railcar A2");
    Railcar* second = Car("Railcar A1");
    Rail* firstHome = RailOf("A", 2);
    Rail* secondHome = RailOf("A", 1);
    RailcarBomb* bomb = Car("Railcar C0")->bomb();
    EXPECT_FALSE(Interactable()) << "nothing to undo yet";

    Tap("A");
    Tap("B");
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(RailBranch::railCarHistory().size(), 1u);
    ASSERT_EQ(bomb->turn(), 4);
    EXPECT_TRUE(Interactable());

    Booster("undo");
    EXPECT_TRUE(RailBranch::railCarHistory().empty());
    EXPECT_EQ(bomb->turn(), 5);
    EXPECT_EQ(bomb->m_TurnText->text(), "5");
    EXPECT_EQ(User::data().undo, 0);
    EXPECT_EQ(Stored().undo, 0);
    EXPECT_FALSE(Interactable()) << "the history is empty again";
    // Handed back head side first, so that railcar i is the one driving to rail i.
    const std::vector<Railcar*> expected = {Car("Railcar A0"), second, first};
    EXPECT_EQ(Cars("A"), expected);
    EXPECT_TRUE(Cars("B").empty());
    ASSERT_FALSE(Stands(first));
    ASSERT_FALSE(Stands(second));

    EXPECT_TRUE(RailBranch::lockControl());
    EXPECT_FALSE(TapsAccepted());
    ASSERT_TRUE(StepUntil([&] { return Stands(first); }));
    EXPECT_FALSE(RailBranch::lockControl()) << "released by the first railcar's stop";
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(StandsOn(first), firstHome);
    EXPECT_EQ(StandsOn(second), secondHome);
    EXPECT_EQ(bomb->turn(), 5) << "stops of undone moves count no turn";
    EXPECT_TRUE(TapsAccepted());
}

std::vector<Rail::State> States(const RailBranch* branch) {
    std::vector<Rail::State> states;
    for (const Ref<Rail>& rail : branch->rails()) states.push_back(rail->state());
    return states;
}

// Both sidings of an undone run keep their first c rails FILLED and railcar i on rail i, which the
// empty-slot markers show and every later send relies on.
TEST_F(UndoTest, AfterUndoingARunOfTwoBothSidingsAreMarkedByTheirRailcarsAndTheNextSendFits) {
    using S = Rail::State;
    User::data().undo = 1;
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 4, "locomotive": false, "railcars": ["red", "blue", "blue"]},
        {"id": "B", "rails": 3, "locomotive": false, "railcars": []},
        {"id": "C", "rails": 2, "locomotive": false, "railcars": ["blue"]}]})");
    Tap("A");
    Tap("B");
    ASSERT_TRUE(WaitIdle());
    Booster("undo");
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Cars("B").empty());
    EXPECT_EQ(States(Siding("B")), (std::vector<S>{S::EMPTY, S::EMPTY, S::EMPTY}));
    EXPECT_EQ(States(Siding("A")), (std::vector<S>{S::FILLED, S::FILLED, S::FILLED, S::EMPTY}));
    const std::vector<Railcar*> a = Cars("A");
    ASSERT_EQ(a.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StandsOn(a[static_cast<std::size_t>(i)]), RailOf("A", i)) << i;

    // C has room for one: the blue at A's open end goes, the other stays on its rail.
    Tap("A");
    Tap("C");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Cars("C").size(), 2u);
    EXPECT_EQ(States(Siding("A")), (std::vector<S>{S::FILLED, S::FILLED, S::EMPTY, S::EMPTY}));
    const std::vector<Railcar*> left = Cars("A");
    ASSERT_EQ(left.size(), 2u);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(StandsOn(left[static_cast<std::size_t>(i)]), RailOf("A", i)) << i;
}

TEST_F(UndoTest, TwoUndosInARowWalkARailcarBackTwoRails) {
    User::data().undo = 2;
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "locomotive": false, "railcars": ["blue"]},
        {"id": "B", "rails": 3, "locomotive": false, "railcars": []},
        {"id": "C", "rails": 3, "locomotive": false, "railcars": []},
        {"id": "D", "rails": 1, "locomotive": false, "railcars": [{"color": "red", "bomb": 5}]}]})");
    Railcar* railcar = Car("Railcar A0");
    RailcarBomb* bomb = Car("Railcar D0")->bomb();
    Tap("A");
    Tap("B");
    ASSERT_TRUE(WaitIdle());
    Tap("B");
    Tap("C");
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(bomb->turn(), 3);
    ASSERT_EQ(railcar->historyRails().size(), 3u);

    Booster("undo");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(StandsOn(railcar), RailOf("B", 0));
    EXPECT_EQ(railcar->railBranch(), Siding("B"));
    EXPECT_EQ(RailBranch::railCarHistory().size(), 1u);

    Booster("undo");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(StandsOn(railcar), RailOf("A", 0));
    EXPECT_EQ(railcar->railBranch(), Siding("A"));
    EXPECT_TRUE(RailBranch::railCarHistory().empty());
    EXPECT_EQ(bomb->turn(), 5);
    EXPECT_EQ(User::data().undo, 0);
}

TEST_F(UndoTest, AfterADepartureTheButtonTakesNoTapWhateverTheCount) {
    User::data().undo = 3;
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "railcars": ["blue"]},
        {"id": "B", "rails": 1, "locomotive": false, "railcars": ["blue"]},
        {"id": "C", "rails": 1, "locomotive": false, "railcars": ["red"]}]})");
    Tap("B");
    Tap("A");
    EXPECT_TRUE(Interactable());
    ASSERT_TRUE(StepUntil([&] { return Cars("A").empty(); }));
    EXPECT_FALSE(Interactable());
    Wait(0.5);
    const std::size_t pulses = Pulses();
    Booster("undo");
    Wait(0.5);
    EXPECT_EQ(User::data().undo, 3);
    EXPECT_EQ(Pulses(), pulses);
}

// The lock is held by the first railcar of the undone move that really drives back.
TEST_F(UndoTest, ASkippedFirstRailcarLeavesTheLockToTheNextOneThatDrivesBack) {
    User::data().undo = 1;
    LoadYard(kYard);
    Railcar* first = Car("Railcar A2");
    Railcar* second = Car("Railcar A1");
    Tap("A");
    Tap("B");
    ASSERT_TRUE(WaitIdle());
    // The first railcar's earlier rail is now one that no branch lists.
    Rail* stub = nullptr;
    for (Rail* rail : FindAll<Rail>())
        if (rail->sceneObject().name() == "Rail centre") stub = rail;
    ASSERT_TRUE(stub && !stub->GetBranch());
    first->historyRails().front() = stub;

    Booster("undo");
    EXPECT_TRUE(Stands(first)) << "skipped";
    EXPECT_EQ(first->railBranch(), Siding("B"));
    ASSERT_FALSE(Stands(second));
    EXPECT_TRUE(RailBranch::lockControl());
    EXPECT_FALSE(TapsAccepted());
    ASSERT_TRUE(StepUntil([&] { return Stands(second); }));
    EXPECT_FALSE(RailBranch::lockControl());
    EXPECT_TRUE(TapsAccepted());
    EXPECT_TRUE(RailBranch::railCarHistory().empty());
    EXPECT_EQ(User::data().undo, 0);
}

// The blue railcar's move from A into B passed the open barrier, then threw B's switch, which
// closed the barrier behind it: it cannot drive back, and nothing holds the lock.
TEST_F(UndoTest, WhenNoRailcarCanDriveBackTheLockIsReleasedAtOnce) {
    User::data().undo = 1;
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "locomotive": false, "railcars": ["blue"]},
        {"id": "B", "rails": 2, "locomotive": false, "railcars": ["green"]},
        {"id": "C", "rails": 2, "locomotive": false, "railcars": []},
        {"id": "D", "rails": 2, "locomotive": false, "railcars": []}],
      "barriers": [{"color": "red", "at": "A/B"}],
      "switches": [{"barrier": "red", "at": "B"}]})");
    Barrier* barrier = FindFirst<Barrier>();
    Railcar* blue = Car("Railcar A0");
    Tap("B");
    Tap("C");
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(barrier->state(), Barrier::State::Open);
    Tap("A");
    Tap("B");
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(barrier->state(), Barrier::State::Close);
    ASSERT_EQ(blue->railBranch(), Siding("B"));

    Booster("undo");
    EXPECT_TRUE(Stands(blue));
    EXPECT_EQ(Played("Barrier red", "BarrierShake"), 1) << "the barrier in the way shakes";
    // It stays listed where it stands, so that nothing is sent onto its rail.
    EXPECT_EQ(blue->railBranch(), Siding("B"));
    EXPECT_EQ(RailOf("B", 0)->state(), Rail::State::FILLED);
    EXPECT_TRUE(Cars("A").empty());
    EXPECT_EQ(RailOf("A", 0)->state(), Rail::State::EMPTY);
    EXPECT_FALSE(RailBranch::lockControl());
    EXPECT_TRUE(TapsAccepted());
    EXPECT_EQ(RailBranch::railCarHistory().size(), 1u) << "the first move is still recorded";
    EXPECT_EQ(User::data().undo, 0);
}

}  // namespace
}  // namespace ym
