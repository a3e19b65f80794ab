// A complete branch's train leaving behind its locomotive, and the end of the level.
#include <gtest/gtest.h>

#include "boosters/SupportUndoButton.h"
#include "game/Game.h"
#include "game/LevelAnalytics.h"
#include "platform/animation/Animation.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "profile/User.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

using State = Railcar::State;

class DepartureTest : public test::ElementTest {
protected:
    // Engine time in seconds. It advances by whole frames, so the tests compare differences of it
    // with a tolerance of about one frame.
    double Now() const { return engine->time().time; }
    Game* TheGame() const { return FindFirst<Game>(); }
    bool UndoInteractable() const {
        return FindFirst<SupportUndoButton>()->GetComponent<Button>()->interactable();
    }
};

TEST_F(DepartureTest, ACompleteBranchLeavesHalfASecondAfterTheStopAndTheLocomotiveRunsOutAndBack) {
    // B's blue railcar fills the last of A's three rails. The red one in C has no part in the
    // move; it keeps the yard from becoming empty, which would win the level.
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "railcars": ["blue", "blue"]},
        {"id": "B", "rails": 3, "railcars": ["blue"]},
        {"id": "C", "rails": 1, "locomotive": false, "railcars": ["red"]}]})");
    // Refs, because the railcars are destroyed at the end of the run and the test then checks that
    // they are gone. B0 comes last as the one that moves and so the last to stop.
    const std::vector<Ref<Railcar>> train = {Car("Railcar A0"), Car("Railcar A1"), Car("Railcar B0")};
    Locomotive* locomotive = LocomotiveOf("A");
    const Vec3 home = locomotive->sceneObject().position();

    Tap("B");
    Tap("A");
    // The move is recorded as soon as it starts and can be undone until the train leaves.
    ASSERT_EQ(RailBranch::railCarHistory().size(), 1u);
    EXPECT_TRUE(UndoInteractable());

    // The stop of the last railcar completes the branch: every railcar turns COMPLETED in that frame.
    ASSERT_TRUE(StepUntil([&] { return train[2]->state() == State::COMPLETED; }));
    for (const Ref<Railcar>& r : train) EXPECT_EQ(r->state(), State::COMPLETED);
    EXPECT_EQ(Cars("A").size(), 3u) << "nothing leaves before the half-second wait";
    EXPECT_EQ(locomotive->state(), Locomotive::State::IDLE);
    const double stopped = Now();

    ASSERT_TRUE(StepUntil([&] { return Cars("A").empty(); }));
    // The departure is seen only at the end of a frame, so it may appear up to one frame late; the
    // extra hundredth absorbs rounding.
    EXPECT_NEAR(Now() - stopped, 0.5, kFrame * 1.01);
    // The railcars become children of the locomotive and are carried along by its movement.
    for (const Ref<Railcar>& r : train) EXPECT_EQ(r->sceneObject().parent(), &locomotive->sceneObject());
    // The rails are freed at the departure, not at the end of the run, so the branch can take new
    // railcars while the train is still driving out.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RailOf("A", i)->state(), Rail::State::EMPTY) << "rail " << i;
    // The departure empties the history: a move whose railcars have left must not be undone, so
    // the undo button goes off too.
    EXPECT_TRUE(RailBranch::railCarHistory().empty());
    EXPECT_FALSE(UndoInteractable());
    EXPECT_EQ(User::data().gift_progress, 1);
    EXPECT_EQ(Stored().gift_progress, 1) << "the gift's fill is saved";
    EXPECT_EQ(ConfettiCount(), 1);
    // Over the branch, at the height the effect's template was made for.
    const Vec3 over = Siding("A")->sceneObject().position();
    for (ParticleSystem* p : FindAll<ParticleSystem>(true))
        if (p->sceneObject().name() == "Confetti") {
            EXPECT_EQ(p->sceneObject().position(), Vec3(over.x, 3.0f, over.z));
        }
    EXPECT_EQ(locomotive->state(), Locomotive::State::FORWARD);
    const double departed = Now();

    // Out 20 units along its forward axis in one second; the train vanishes at the end of the run.
    ASSERT_TRUE(StepUntil([&] { return locomotive->state() == Locomotive::State::BACKWARD; }));
    EXPECT_NEAR(Now() - departed, 1.0, kFrame * 1.01);
    EXPECT_NEAR(math::Distance(locomotive->sceneObject().position(), home), 20.0f, 1e-3f);
    // The state changes in the frame in which the railcars are destroyed; one more frame is
    // stepped before their Refs are tested.
    Step();
    for (const Ref<Railcar>& r : train) EXPECT_FALSE(r) << "the train is destroyed at the end of its run";

    ASSERT_TRUE(StepUntil([&] { return locomotive->state() == Locomotive::State::IDLE; }));
    // Measured from the departure, not from the turn: one second out and one second back.
    EXPECT_NEAR(Now() - departed, 2.0, kFrame * 1.01);
    EXPECT_LE(math::Distance(locomotive->sceneObject().position(), home), 1e-3f);
    EXPECT_EQ(TheGame()->state, Game::State::Play) << "a railcar is left in the yard";
}

TEST_F(DepartureTest, IncompleteTwoColouredHiddenOrLocomotiveLessBranchesStay) {
    struct Case {
        const char* name;
        const char* siding;
    };
    // B always adds one blue railcar, and each case then fails one condition. The first ends with
    // 2 railcars on 3 rails; the others are full, but with a red one, with a hidden one, or with
    // no locomotive to pull them.
    const Case cases[] = {
        {"two of three rails", R"({"id": "A", "rails": 3, "railcars": ["blue"]})"},
        {"two colours", R"({"id": "A", "rails": 3, "railcars": ["red", "blue"]})"},
        {"a hidden railcar",
         R"({"id": "A", "rails": 3, "railcars": [{"color": "blue", "hidden": true}, "blue"]})"},
        {"no locomotive", R"({"id": "A", "rails": 3, "locomotive": false, "railcars": ["blue", "blue"]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadYard(std::string(R"({"sidings": [)") + c.siding + R"(,
            {"id": "B", "rails": 3, "railcars": ["blue"]}]})");
        Tap("B");
        Tap("A");
        ASSERT_TRUE(WaitIdle());
        // Twice the half-second wait before a departure, so a train that left late would be
        // noticed.
        Wait(1.0);
        for (Railcar* r : Cars("A")) EXPECT_EQ(r->state(), State::STOP);
        // Without this, the loop above would pass on an empty branch, which is the very outcome to
        // rule out.
        EXPECT_FALSE(Cars("A").empty());
        // Null in the case without a locomotive, where there is no state to check.
        if (Locomotive* locomotive = LocomotiveOf("A")) {
            EXPECT_EQ(locomotive->state(), Locomotive::State::IDLE);
        }
        EXPECT_EQ(RailBranch::railCarHistory().size(), 1u) << "the move can still be undone";
        EXPECT_EQ(User::data().gift_progress, 0);
        EXPECT_EQ(ConfettiCount(), 0);
    }
}

TEST_F(DepartureTest, TheRevealOfTheLastHiddenRailcarSendsTheTrainWithoutAnotherMove) {
    // A is full of blue from the start, so only the hidden middle railcar holds the train back.
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "railcars": ["blue", {"color": "blue", "hidden": true}, "blue"]},
        {"id": "B", "rails": 1, "locomotive": false, "railcars": ["red"]}]})");
    Railcar* hidden = Car("Railcar A1");
    ASSERT_EQ(hidden->colorState(), Railcar::ColorState::Hidden);
    Wait(1.0);
    EXPECT_EQ(hidden->state(), State::STOP) << "a full branch with a hidden railcar waits";

    // The clip the tap rules play to reveal a railcar; its event shows it and checks the branch.
    ASSERT_TRUE(hidden->GetComponent<Animation>()->Play("Railcar unlock effect"));
    Step();
    EXPECT_EQ(hidden->colorState(), Railcar::ColorState::Hidden) << "hidden until the clip's event";
    ASSERT_TRUE(StepUntil([&] { return hidden->colorState() == Railcar::ColorState::Shown; }, 1.0));
    // The check runs in the frame of the reveal: all three are marked at once, and the usual wait
    // before leaving follows.
    for (Railcar* r : Cars("A")) EXPECT_EQ(r->state(), State::COMPLETED);
    ASSERT_TRUE(StepUntil([&] { return Cars("A").empty(); }, 1.0));
    EXPECT_EQ(LocomotiveOf("A")->state(), Locomotive::State::FORWARD);
    EXPECT_EQ(User::data().gift_progress, 1);
}

// A train completed while the locomotive is still out with the previous one stays standing (and
// selectable); the locomotive's check when it is back sends it.
TEST_F(DepartureTest, ATrainCompletedWhileTheLocomotiveIsAwayLeavesWhenItIsBack) {
    // B holds one railcar for the first train and two for the second, which is just what A's two
    // rails need once they are free again.
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "railcars": ["blue"]},
        {"id": "B", "rails": 3, "railcars": ["blue", "blue", "blue"]},
        {"id": "C", "rails": 1, "locomotive": false, "railcars": ["red"]}]})");
    Locomotive* locomotive = LocomotiveOf("A");

    Tap("B");
    Tap("A");  // one free rail: only the open-end railcar goes
    ASSERT_TRUE(StepUntil([&] { return Cars("A").empty(); }));
    ASSERT_EQ(locomotive->state(), Locomotive::State::FORWARD);

    // A is empty again the moment its first train departs, so this send is accepted with the
    // locomotive still on its way out.
    Tap("B");
    Tap("A");
    // A sent railcar belongs to its new branch from the start of the move, so both are listed
    // before they arrive.
    const std::vector<Railcar*> second = Cars("A");
    ASSERT_EQ(second.size(), 2u);
    ASSERT_TRUE(
        StepUntil([&] { return second[0]->state() == State::STOP && second[1]->state() == State::STOP; }));
    ASSERT_NE(locomotive->state(), Locomotive::State::IDLE) << "the scenario needs the locomotive still away";
    for (int i = 0; i < 30; ++i) {
        Step();
        // The loop must leave before looking at the railcars: in the frame the locomotive turns
        // IDLE its check marks them COMPLETED, and the assertion below would fail.
        if (locomotive->state() == Locomotive::State::IDLE) break;
        for (Railcar* r : second)
            ASSERT_EQ(r->state(), State::STOP) << "not marked while the locomotive is away";
    }
    EXPECT_EQ(Cars("A").size(), 2u);

    ASSERT_TRUE(StepUntil([&] { return locomotive->state() == Locomotive::State::IDLE; }));
    // Back in place: its check finds the branch complete and the departure starts in the same frame.
    for (Railcar* r : second) EXPECT_EQ(r->state(), State::COMPLETED);
    ASSERT_TRUE(StepUntil([&] { return Cars("A").empty(); }, 1.0));
    EXPECT_EQ(locomotive->state(), Locomotive::State::FORWARD);
    // One step of the gift for each of the two trains.
    EXPECT_EQ(User::data().gift_progress, 2);
}

TEST_F(DepartureTest, TheLastTrainWinsOneFrameAfterItsRunOut) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "railcars": ["blue"]},
        {"id": "B", "rails": 1, "locomotive": false, "railcars": ["blue"]}]})");
    Tap("B");
    Tap("A");
    Locomotive* locomotive = LocomotiveOf("A");
    ASSERT_TRUE(StepUntil([&] { return locomotive->state() == Locomotive::State::BACKWARD; }));
    // The run has ended but the win is not declared yet; the yard is found empty one frame later.
    EXPECT_EQ(TheGame()->state, Game::State::Play);
    EXPECT_EQ(Count(LevelAnalytics::kLevelComplete), 0);
    Step();
    EXPECT_EQ(TheGame()->state, Game::State::Win);
    EXPECT_EQ(Count(LevelAnalytics::kLevelComplete), 1);
}

TEST_F(DepartureTest, ASecondTrainStillRunningOutDelaysTheWinToItsOwnCheck) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "railcars": ["blue"]},
        {"id": "B", "rails": 2, "railcars": ["red"]},
        {"id": "C", "rails": 2, "locomotive": false, "railcars": ["blue", "red"]}]})");
    // C gives up its open-end railcar first: the red one completes B, which leaves the blue one
    // free to complete A a little later.
    Tap("C");
    Tap("B");
    Tap("C");
    Tap("A");
    Locomotive* first = LocomotiveOf("B");
    Locomotive* second = LocomotiveOf("A");
    ASSERT_TRUE(StepUntil([&] { return first->state() == Locomotive::State::BACKWARD; }));
    ASSERT_EQ(second->state(), Locomotive::State::FORWARD) << "the scenario needs the other train on its run";
    // Two frames take the test past the point where B's train alone would have won, one frame
    // after its run. A's train is still in the yard, so play goes on.
    Step();
    Step();
    EXPECT_EQ(TheGame()->state, Game::State::Play);
    ASSERT_TRUE(StepUntil([&] { return second->state() == Locomotive::State::BACKWARD; }));
    EXPECT_EQ(TheGame()->state, Game::State::Play);
    Step();
    EXPECT_EQ(TheGame()->state, Game::State::Win);
    // One frame more, so that a second win report from the other train's check would be counted.
    Step();
    EXPECT_EQ(Count(LevelAnalytics::kLevelComplete), 1);
}

TEST_F(DepartureTest, ALossDuringTheWaitLeavesTheCompletedTrainInItsBranch) {
    // Two moves at once: B to A completes A; D to C stops a moment later and sets off C's bomb,
    // which the first stop has already counted down to 1.
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "railcars": ["blue"]},
        {"id": "B", "rails": 1, "locomotive": false, "railcars": ["blue"]},
        {"id": "C", "rails": 3, "railcars": [{"color": "red", "bomb": 2}]},
        {"id": "D", "rails": 1, "locomotive": false, "railcars": ["red"]}]})");
    Tap("B");
    Tap("A");
    Tap("D");
    Tap("C");
    // B0 is the railcar that arrives, so its state tells when A is complete.
    const std::vector<Railcar*> train = {Car("Railcar A0"), Car("Railcar B0")};
    ASSERT_TRUE(StepUntil([&] { return train[1]->state() == State::COMPLETED; }));
    const double completed = Now();
    ASSERT_TRUE(StepUntil([&] { return TheGame()->state == Game::State::Lose; }, 1.0));
    ASSERT_LT(Now() - completed, 0.5) << "the scenario needs the loss inside the wait";

    // Runs well past the half second after which the train would have left, to show that the loss
    // cancelled the departure and did not just delay it.
    Wait(1.0);
    EXPECT_EQ(Cars("A").size(), 2u);
    // The railcars keep the mark they got before the loss, yet the locomotive stays IDLE and
    // neither confetti nor gift progress is given.
    for (Railcar* r : Cars("A")) EXPECT_EQ(r->state(), State::COMPLETED);
    EXPECT_EQ(LocomotiveOf("A")->state(), Locomotive::State::IDLE);
    EXPECT_EQ(ConfettiCount(), 0);
    EXPECT_EQ(User::data().gift_progress, 0);
}

TEST_F(DepartureTest, TappingALocomotiveSendsTheSelectionToItsBranch) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "railcars": ["blue"]},
        {"id": "B", "rails": 3, "railcars": ["blue"]}]})");
    Tap("B");
    // The locomotive stands in for its siding as the target: B's railcar joins the one already in
    // A, which makes 2, and it counts there without waiting for the drive to end.
    TapLocomotive("A");
    EXPECT_EQ(Cars("A").size(), 2u);
    EXPECT_TRUE(Cars("B").empty());
}

}  // namespace
}  // namespace ym
