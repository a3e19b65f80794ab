// What taps on sidings do: selecting the run at the open end, sending it, revealing what it
// uncovers, the move history, and the feedback of each.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "boosters/SupportUndoButton.h"
#include "elements/Barrier.h"
#include "levelfile/TrackLayout.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Vibrator.h"
#include "platform/ui/Button.h"
#include "railcar/Railcar.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

using Kind = RecordingAudioBackend::Event::Kind;

// Drives sidings through Tap and compares what follows at once (selection, ownership, rail marks,
// history, sounds, pulses, clips) with what follows after stepping. The first tap picks up a run
// and a tap on another siding sends it, so the order of taps is the script of a test. Selection,
// history and input lock are shared by all sidings and start afresh with a loaded level. Railcars
// are named after the siding and index they were loaded at and keep that name when they move, so
// "Railcar A2" can stand in B.
class TapRulesTest : public test::YardTest {
protected:
    // Keeps the order of its input, so comparing names also checks that the open end comes first.
    static std::vector<std::string> Names(const std::vector<Railcar*>& cars) {
        std::vector<std::string> out;
        for (Railcar* r : cars) out.push_back(r->sceneObject().name());
        return out;
    }
    // Lists railcars in the order FindAll returns them, not in the order they were sent: a run
    // selected as A2, A1 is expected here as A1, A2. Any state other than STOP counts as moving.
    static std::vector<std::string> Moving() {
        std::vector<std::string> out;
        for (Railcar* r : FindAll<Railcar>())
            if (r->state() != Railcar::State::STOP) out.push_back(r->sceneObject().name());
        return out;
    }
    // Counts over the whole trace, so the result is the sum of the shakes of all taps so far, not
    // of the last one.
    int Shakes() const { return TraceCount("trigger", "Lock", "Shake"); }
    // The outline is a matter of layer: a picked-up railcar has the object of its mesh on the
    // outline layer. The railcar must have a MeshRenderer below it.
    static bool Outlined(Railcar* car) {
        return car->sceneObject().GetComponentInChildren<MeshRenderer>()->sceneObject().layer() ==
               Layers::kOutlines;
    }
    SceneObject& Area(const std::string& id) const { return Siding(id)->m_Area->sceneObject(); }
    // The sound is looked up by the name of the object that plays it, which for a siding is
    // "Siding " and its id.
    int BranchSounds(const std::string& id) const { return audio().Count(Kind::Play, "Siding " + id); }
};

// --- One table of taps and what they leave selected ---

struct TapCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in the table and
    // made of letters and digits.
    const char* name;
    // Spliced as it stands into a JSON object, so it must be a complete list with its brackets.
    const char* sidings;                             // the level's "sidings" list
    std::vector<std::pair<const char*, int>> locks;  // railcars carrying a lock: siding, index
    // Tapped back to back with no frame between them, so a case describes the immediate result
    // only.
    std::vector<const char*> taps;
    std::vector<std::string> selection;  // afterwards, open end first
    int shakes;
    // In the order of Moving, read right after the last tap, before a railcar could arrive.
    std::vector<std::string> moving;  // railcars that set off
};

// Joins the fixture's helpers with the parameter, so a case can use Tap, Selection and the rest
// directly.
class TapTableTest : public TapRulesTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTableTest, TapsLeaveTheExpectedSelection) {
    const TapCase& c = GetParam();
    ASSERT_TRUE(LoadLevel(std::string(R"({"sidings": )") + c.sidings + "}"));
    // Locks go on after the level is loaded and before the first tap, as the run is measured when
    // it is tapped.
    for (auto [id, index] : c.locks) test::hand::AddLock(CarAt(id, index));
    for (const char* id : c.taps) Tap(id);
    EXPECT_EQ(Names(Selection()), c.selection);
    EXPECT_EQ(Shakes(), c.shakes);
    EXPECT_EQ(Moving(), c.moving);
    // Exactly the selected railcars are outlined.
    for (Railcar* r : FindAll<Railcar>()) {
        // Checked both ways: a railcar that was put down, trimmed off or sent must have lost its
        // outline, not just the selected ones have gained it.
        const bool selected =
            std::find(c.selection.begin(), c.selection.end(), r->sceneObject().name()) != c.selection.end();
        EXPECT_EQ(Outlined(r), selected) << r->sceneObject().name();
    }
}

// A run starts at the open end, the highest index, and goes inwards while the colour matches and
// the railcar is neither hidden nor locked. With blue A0, A1, A2 and a lock on A0, the run is A2,
// A1 and the lock shakes once; a red A0 with a lock ends the run by its colour, so nothing shakes.
// When sending, the free rails limit the run: B with three rails and one railcar has room for two,
// so A2 and A1 leave while A0 stays and is put down. A target that refuses the run has its own run
// selected instead, if it has one.
const TapCase kTapCases[] = {
    {"RunFromTheOpenEnd",
     R"([{"id": "A", "rails": 3, "railcars": ["red", "blue", "blue"]}])",
     {},
     {"A"},
     {"Railcar A2", "Railcar A1"},
     0,
     {}},
    {"WholeBranchOfOneColour",
     R"([{"id": "A", "rails": 3, "railcars": ["blue", "blue", "blue"]}])",
     {},
     {"A"},
     {"Railcar A2", "Railcar A1", "Railcar A0"},
     0,
     {}},
    {"SecondTapDeselects",
     R"([{"id": "A", "rails": 3, "railcars": ["red", "blue", "blue"]}])",
     {},
     {"A", "A"},
     {},
     0,
     {}},
    {"ThirdTapSelectsAgain",
     R"([{"id": "A", "rails": 3, "railcars": ["red", "blue", "blue"]}])",
     {},
     {"A", "A", "A"},
     {"Railcar A2", "Railcar A1"},
     0,
     {}},
    {"LockedRunIsTakenUpToTheLock",
     R"([{"id": "A", "rails": 3, "railcars": ["blue", "blue", "blue"]}])",
     {{"A", 0}},
     {"A"},
     {"Railcar A2", "Railcar A1"},
     1,
     {}},
    {"LockedOpenEndSelectsNothingAndShakes",
     R"([{"id": "A", "rails": 3, "railcars": ["blue", "blue", "blue"]}])",
     {{"A", 2}},
     {"A"},
     {},
     1,
     {}},
    {"LockOfAnotherColourBehindTheRunDoesNotShake",
     R"([{"id": "A", "rails": 2, "railcars": ["red", "blue"]}])",
     {{"A", 0}},
     {"A"},
     {"Railcar A1"},
     0,
     {}},
    {"HiddenOpenEndSelectsNothing",
     R"([{"id": "A", "rails": 2, "railcars": ["blue", {"color": "blue", "hidden": true}]}])",
     {},
     {"A"},
     {},
     0,
     {}},
    {"HiddenRailcarEndsTheRun",
     R"([{"id": "A", "rails": 2, "railcars": [{"color": "blue", "hidden": true}, "blue"]}])",
     {},
     {"A"},
     {"Railcar A1"},
     0,
     {}},
    {"EmptyBranchSelectsNothing",
     R"([{"id": "A", "rails": 2, "railcars": ["blue"]}, {"id": "B", "rails": 2}])",
     {},
     {"B"},
     {},
     0,
     {}},
    {"AnotherColourAtTheTargetSelectsTheTargetsRun",
     R"([{"id": "A", "rails": 3, "railcars": ["blue"]}, {"id": "B", "rails": 3, "railcars": ["red"]}])",
     {},
     {"A", "B"},
     {"Railcar B0"},
     0,
     {}},
    {"FullTargetOfTheSameColourSelectsItsOwnRun",
     R"([{"id": "A", "rails": 3, "railcars": ["blue", "blue"]}, {"id": "B", "rails": 2, "railcars": ["blue", "blue"]}])",
     {},
     {"A", "B"},
     {"Railcar B1", "Railcar B0"},
     0,
     {}},
    {"FullTargetOfAnotherColourSelectsItsOwnRun",
     R"([{"id": "A", "rails": 3, "railcars": ["blue", "blue"]}, {"id": "B", "rails": 2, "railcars": ["green", "red"]}])",
     {},
     {"A", "B"},
     {"Railcar B1"},
     0,
     {}},
    {"TargetWhoseOwnRunCannotBeTakenLeavesNothing",
     R"([{"id": "A", "rails": 2, "railcars": ["blue"]}, {"id": "B", "rails": 1, "railcars": [{"color": "red", "hidden": true}]}])",
     {},
     {"A", "B"},
     {},
     0,
     {}},
    {"TrimmedToTheFreeRailsThenSent",
     R"([{"id": "A", "rails": 3, "railcars": ["blue", "blue", "blue"]}, {"id": "B", "rails": 3, "railcars": ["blue"]}])",
     {},
     {"A", "B"},
     {},
     0,
     {"Railcar A1", "Railcar A2"}},
    {"SentIntoAnEmptyBranchWhateverTheColour",
     R"([{"id": "A", "rails": 3, "railcars": ["red", "blue", "blue"]}, {"id": "B", "rails": 3}])",
     {},
     {"A", "B"},
     {},
     0,
     {"Railcar A1", "Railcar A2"}},
    {"AHiddenRailcarAtTheTargetAcceptsItsOwnColour",
     R"([{"id": "A", "rails": 2, "railcars": ["blue"]}, {"id": "B", "rails": 2, "railcars": [{"color": "blue", "hidden": true}]}])",
     {},
     {"A", "B"},
     {},
     0,
     {"Railcar A0"}},
    {"AHiddenRailcarAtTheTargetRefusesItsUnseenOtherColour",
     R"([{"id": "A", "rails": 2, "railcars": ["blue"]}, {"id": "B", "rails": 2, "railcars": [{"color": "red", "hidden": true}]}])",
     {},
     {"A", "B"},
     {},
     0,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Taps, TapTableTest, ::testing::ValuesIn(kTapCases),
                         [](const ::testing::TestParamInfo<TapCase>& p) {
                             // Names the instances after their cases, so a failure shows the rule
                             // that broke and not an index.
                             return std::string(p.param.name);
                         });

// --- Selecting ---

TEST_F(TapRulesTest, ASelectionPlaysTheBranchSoundAndOnePulseWhileNothingIsSelectedGivesNone) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["red", "blue", "blue"]},
                                          {"id": "B", "rails": 2, "railcars": ["blue", {"color": "red", "hidden": true}]}]})"));
    // B's open end is hidden, so the tap finds no run. It comes first so that the sound and pulse
    // lists are still empty when checked.
    Tap("B");
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(BranchSounds("B"), 0);
    EXPECT_TRUE(vibrator().pulses().empty());
    Tap("A");
    EXPECT_EQ(Selection().size(), 2u);
    EXPECT_EQ(BranchSounds("A"), 1);
    // Comparing the whole list also rules out one pulse for each railcar: two are selected, and a
    // single pulse of 10 is recorded.
    EXPECT_EQ(vibrator().pulses(), (std::vector<int>{10}));
    // The selected railcars rock while picked up, and stop when put down.
    EXPECT_TRUE(Playing(CarAt("A", 2)->sceneObject(), "Railcar idle + moving"));
    Tap("A");
    EXPECT_FALSE(Playing(CarAt("A", 2)->sceneObject(), "Railcar idle + moving"));
    // Putting a railcar down returns its mesh to the layer it rests on, not merely to any layer
    // that has no outline.
    EXPECT_EQ(CarAt("A", 2)->sceneObject().GetComponentInChildren<MeshRenderer>()->sceneObject().layer(),
              Layers::kIgnoreRaycast);
}

TEST_F(TapRulesTest, ABranchWithAMovingRailcarCannotBeSelectedFromButCanReceive) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["blue", "blue"]},
                                          {"id": "B", "rails": 3},
                                          {"id": "C", "rails": 3, "railcars": ["blue"]}]})"));
    Tap("A");
    Tap("B");
    ASSERT_EQ(CarCount("B"), 2);
    Tap("B");  // its railcars are still driving in
    EXPECT_TRUE(Selection().empty());
    Tap("C");
    // The two railcars still driving have already claimed rails 0 and 1, so the third is given
    // rail 2. Receiving depends on the count, not on who has arrived.
    Tap("B");
    EXPECT_EQ(CarCount("B"), 3);
    EXPECT_EQ(CarAt("B", 2)->targetRail(), RailAt("B", 2));
    ASSERT_TRUE(StepUntilIdle());
}

TEST_F(TapRulesTest, TapsAreIgnoredWhileTheInputIsLocked) {
    ASSERT_TRUE(LoadLevel(
        R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["blue"]}, {"id": "B", "rails": 3}]})"));
    Tap("A");
    // lockControl gives access to the shared flag itself, so this assignment takes effect for all
    // sidings from the next tap.
    RailBranch::lockControl() = true;
    Tap("B");
    Tap("A");
    // Neither tap had an effect: the one on B would have sent the railcar, the one on A would have
    // put it down. The selection outlasts the lock, which is why a single tap on B is enough once
    // it is lifted.
    EXPECT_EQ(Names(Selection()), (std::vector<std::string>{"Railcar A0"}));
    EXPECT_EQ(CarCount("B"), 0);
    RailBranch::lockControl() = false;
    Tap("B");
    EXPECT_EQ(CarCount("B"), 1);
}

TEST_F(TapRulesTest, ADisabledBranchTakesNoTaps) {
    ASSERT_TRUE(LoadLevel(
        R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["blue"]}, {"id": "B", "rails": 3}]})"));
    // The railcar in A could be selected otherwise, so an empty selection can only come from the
    // disabled siding.
    Siding("A")->setEnabled(false);
    Tap("A");
    EXPECT_TRUE(Selection().empty());
}

// --- Sending ---

TEST_F(TapRulesTest, ASendTakesTheRailcarsIntoTheTargetAtOnceOpenEndFirstToTheFirstFreeRail) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["red", "blue", "blue"]},
                                          {"id": "B", "rails": 4, "railcars": ["blue"]}]})"));
    // B stays one short of complete, so that no train takes the railcars away afterwards.
    Railcar* open = CarAt("A", 2);
    // Held by pointer because the send changes what CarAt returns for both sidings.
    Railcar* inner = CarAt("A", 1);
    Tap("A");
    // Gives the picked-up railcars some frames of their rocking before the send, as a player
    // would.
    StepSeconds(0.3);
    Tap("B");
    // At the moment of the send, not when the railcars arrive.
    ASSERT_EQ(CarCount("B"), 3);
    // B held one railcar, so the first free rail is 1. The railcar nearest the open end takes it
    // and the next one takes 2, which reverses their order: A2, A1 become B1, B2.
    EXPECT_EQ(CarAt("B", 1), open);
    EXPECT_EQ(CarAt("B", 2), inner);
    EXPECT_EQ(open->targetRail(), RailAt("B", 1));
    EXPECT_EQ(inner->targetRail(), RailAt("B", 2));
    // A rail is marked FILLED when it is promised to a railcar, long before the railcar stands on
    // it. Otherwise a second send could be given the same rail.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RailAt("B", i)->state(), Rail::State::FILLED) << i;
    EXPECT_EQ(RailAt("B", 3)->state(), Rail::State::EMPTY);
    EXPECT_EQ(RailAt("A", 0)->state(), Rail::State::FILLED);
    EXPECT_EQ(RailAt("A", 1)->state(), Rail::State::EMPTY);
    EXPECT_EQ(RailAt("A", 2)->state(), Rail::State::EMPTY);
    EXPECT_EQ(CarCount("A"), 1);
    EXPECT_EQ(open->railBranch(), Siding("B"));
    // The railcar that leads the run carries this flag; the clips checked at the end of the test
    // differ between it and its follower.
    EXPECT_TRUE(open->isFirstCar());
    EXPECT_FALSE(inner->isFirstCar());
    // The target handles their stops from now on.
    EXPECT_TRUE((open->onStopMove.Contains<&RailBranch::OnRailcarStopMove>(Siding("B"))));
    EXPECT_TRUE((inner->onStopMove.Contains<&RailBranch::OnRailcarStopMove>(Siding("B"))));
    // Feedback: the target's sound, a second pulse, the green flash.
    EXPECT_EQ(BranchSounds("B"), 1);
    // One pulse came from the selection and one from the send.
    EXPECT_EQ(vibrator().pulses().size(), 2u);
    EXPECT_TRUE(Playing(Area("B"), "AreaGreen"));
    EXPECT_FALSE(Playing(Area("B"), "AreaRed"));
    EXPECT_FALSE(Outlined(open));

    ASSERT_TRUE(StepUntilIdle());
    // Positions are compared only now, since up to here the railcars belonged to B without having
    // reached it.
    EXPECT_LT(math::Distance(open->sceneObject().position(), RailAt("B", 1)->sceneObject().position()),
              1e-3f);
    EXPECT_LT(math::Distance(inner->sceneObject().position(), RailAt("B", 2)->sceneObject().position()),
              1e-3f);
    // Only the first railcar bumps with sound.
    EXPECT_EQ(TraceCount("clip", "Railcar A2", "Railcar huc ve phia sau"), 1);
    EXPECT_EQ(TraceCount("clip", "Railcar A1", "Railcar huc ve phia sau no effect"), 1);
    EXPECT_EQ(audio().Count(Kind::Play, "Railcar A2"), 1);
    EXPECT_EQ(audio().Count(Kind::Play, "Railcar A1"), 0);
}

TEST_F(TapRulesTest, TheSelectionTheHistoryAndTheInputLockGoWithTheirLevel) {
    const std::string level =
        R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["blue", "red"]}, {"id": "B", "rails": 3}]})";
    ASSERT_TRUE(LoadLevel(level));
    Tap("A");
    Tap("B");
    ASSERT_TRUE(StepUntilIdle());
    // The red railcar has gone to B, so this picks up the blue one. With the lock set as well, all
    // three shared values differ from their initial state before the level is loaded again, and
    // the checks below cannot pass by accident.
    Tap("A");
    RailBranch::lockControl() = true;
    ASSERT_EQ(RailBranch::railCarHistory().size(), 1u);
    ASSERT_EQ(Selection().size(), 1u);

    // The same yard again, as a retry loads it: nothing of the last one is left over.
    ASSERT_TRUE(LoadLevel(level));
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(RailBranch::railCarHistory().empty());
    EXPECT_FALSE(RailBranch::lockControl());
    // The tap works again and finds red at the open end, so the new yard is in its loaded order
    // and the lock is really lifted.
    Tap("A");
    EXPECT_EQ(Names(Selection()), (std::vector<std::string>{"Railcar A1"}));
}

// The marks follow the count whichever railcar leaves, so that the first free rail is where the
// next arrival goes and its empty-slot marker shows.
TEST_F(TapRulesTest, ARailcarTakenFromInsideTheRunLeavesTheFirstRailsFilled) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["red", "blue", "blue"]},
                                          {"id": "B", "rails": 3}]})"));
    // AddRailcar is called directly because taps take railcars from the open end only. Three
    // railcars less the middle one leave two, so rails 0 and 1 are marked and rail 2 is free,
    // whichever railcar left.
    Siding("B")->AddRailcar(CarAt("A", 1), false);
    ASSERT_EQ(CarCount("A"), 2);
    EXPECT_EQ(RailAt("A", 0)->state(), Rail::State::FILLED);
    EXPECT_EQ(RailAt("A", 1)->state(), Rail::State::FILLED);
    EXPECT_EQ(RailAt("A", 2)->state(), Rail::State::EMPTY);
}

TEST_F(TapRulesTest, ASendIsRecordedInSelectionOrderAndRefreshesTheUndoButtons) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["red", "blue", "blue"]},
                                          {"id": "B", "rails": 3}, {"id": "C", "rails": 3}]})"));
    SceneObject* undoObject = SceneObject::Create("Undo");
    auto* button = undoObject->AddComponent<Button>();
    undoObject->AddComponent<SupportUndoButton>();
    // Switched off by hand, so that finding it on after the send proves the send refreshed it.
    button->setInteractable(false);
    Railcar* open = CarAt("A", 2);
    Railcar* inner = CarAt("A", 1);
    Railcar* red = CarAt("A", 0);
    Tap("A");
    Tap("B");
    ASSERT_EQ(RailBranch::railCarHistory().size(), 1u);
    // A reference into the history, used only before the next send adds to it.
    const auto& record = RailBranch::railCarHistory()[0];
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].get(), open);
    EXPECT_EQ(record[1].get(), inner);
    EXPECT_TRUE(button->interactable());
    ASSERT_TRUE(StepUntilIdle());
    Tap("A");
    Tap("C");
    // A new send goes to the end of the history, so the latest move is the last record and the
    // earlier one keeps its index.
    ASSERT_EQ(RailBranch::railCarHistory().size(), 2u);
    EXPECT_EQ(RailBranch::railCarHistory()[1].size(), 1u);
    EXPECT_EQ(RailBranch::railCarHistory()[1][0].get(), red);
}

TEST_F(TapRulesTest, AFailedSendFlashesRedLeavesNothingSelectedAndRecordsNothing) {
    // With an odd number of sidings, the forks of neighbours meet halfway between them.
    ASSERT_TRUE(
        LoadLevel(R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["blue"]}, {"id": "B", "rails": 3},
                                          {"id": "C", "rails": 1}]})"));
    // A closed barrier on the lead between the two sidings' forks.
    const float between =
        (RailAt("A", 0)->sceneObject().position().x + RailAt("B", 0)->sceneObject().position().x) * 0.5f;
    // Halfway between A and B on the lead, so it blocks the way from one fork to the other. C
    // takes no part in the moves; it only makes the number of sidings odd.
    Barrier* barrier = test::hand::MakeBarrierAt("Barrier", {between, 0.0f, TrackLayout::kLeadZ});
    Step();
    Railcar* car = CarAt("A", 0);
    Tap("A");
    StepSeconds(0.3);
    // Drops what was recorded up to the selection, so the clip counts below belong to the failed
    // send alone.
    ClearTrace();
    Tap("B");
    EXPECT_TRUE(Selection().empty());
    EXPECT_FALSE(Outlined(car));
    EXPECT_TRUE(RailBranch::railCarHistory().empty());
    // The send must not be half done: the railcar still belongs to A, and B has neither counted it
    // nor reserved a rail for it.
    EXPECT_EQ(car->state(), Railcar::State::STOP);
    EXPECT_EQ(car->railBranch(), Siding("A"));
    EXPECT_EQ(CarCount("B"), 0);
    EXPECT_EQ(RailAt("B", 0)->state(), Rail::State::EMPTY);
    EXPECT_TRUE(Playing(Area("B"), "AreaRed"));
    EXPECT_EQ(TraceCount("clip", "Area", "AreaGreen"), 0);
    EXPECT_EQ(TraceCount("clip", "Barrier", "BarrierShake"), 1);
    EXPECT_EQ(BranchSounds("B"), 0);
    EXPECT_EQ(vibrator().pulses().size(), 1u);  // the selection's only

    // With the barrier open the same two taps succeed, so nothing else stood in the way. A has to
    // be tapped again because the failed send dropped the selection.
    barrier->Open();
    Tap("A");
    Tap("B");
    EXPECT_EQ(CarCount("B"), 1);
    EXPECT_TRUE(Playing(Area("B"), "AreaGreen"));
    EXPECT_EQ(RailBranch::railCarHistory().size(), 1u);
}

TEST_F(TapRulesTest, ALaterRailcarThatCannotStartDropsTheRestWhileTheEarlierOnesDrive) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["blue", "blue", "blue"]},
                                          {"id": "B", "rails": 3}]})"));
    Railcar* first = CarAt("A", 2);
    Railcar* stuck = CarAt("A", 1);
    Railcar* last = CarAt("A", 0);
    // With a top speed of zero this railcar cannot start its move, while the ones before and
    // behind it could.
    stuck->m_MaxSpeed = 0.0f;
    Tap("A");
    ASSERT_EQ(Selection().size(), 3u);
    Tap("B");
    EXPECT_TRUE(Selection().empty());
    // Railcars are started one by one from the open end: A2 sets off, A1 fails, and A0 is dropped
    // without leaving. So B ends up with one railcar and A with two, and what has started is not
    // called back.
    EXPECT_EQ(first->state(), Railcar::State::MOVE_FASTER);
    EXPECT_EQ(stuck->state(), Railcar::State::STOP);
    EXPECT_EQ(last->state(), Railcar::State::STOP);
    EXPECT_EQ(CarCount("B"), 1);
    EXPECT_EQ(CarCount("A"), 2);
    EXPECT_FALSE(Outlined(stuck));
    EXPECT_FALSE(Outlined(last));
    // The target flashes red although one railcar is on its way to it, because the send as a whole
    // did not succeed.
    EXPECT_TRUE(Playing(Area("B"), "AreaRed"));
    // The record was written when the first railcar started, with the selection of that moment.
    ASSERT_EQ(RailBranch::railCarHistory().size(), 1u);
    // Three entries for one railcar that moved: a record tells what was selected, so its readers
    // cannot assume that each railcar in it changed sidings.
    EXPECT_EQ(RailBranch::railCarHistory()[0].size(), 3u);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(first->railBranch(), Siding("B"));
}

TEST_F(TapRulesTest, TheTutorialAdmitsOnlyItsBranchAndNoTapWhileItsRailcarDrives) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["blue"]},
                                          {"id": "B", "rails": 2, "railcars": ["blue"]},
                                          {"id": "C", "rails": 2}],
                              "tutorial": [{"from": "A", "to": "C"}, {"from": "B", "to": "C"}]})"));
    // B belongs to the second step. While the first one waits for A, the tap is dropped and
    // selects nothing.
    Tap("B");
    EXPECT_TRUE(Selection().empty());
    Tap("A");
    EXPECT_EQ(Selection().size(), 1u);
    // B holds one blue railcar and has a free rail, so without the tutorial this tap would send
    // the railcar there.
    Tap("B");  // not the step's target either
    EXPECT_EQ(Selection().size(), 1u);
    Tap("C");
    EXPECT_EQ(CarCount("C"), 1);
    // While the tutorial's railcar drives, even the next step's branch is refused.
    Tap("B");
    EXPECT_TRUE(Selection().empty());
    // The stop of the railcar opens the next step, and the tap on B that was refused a moment ago
    // is now accepted.
    ASSERT_TRUE(StepUntilIdle());
    Tap("B");
    EXPECT_EQ(Selection().size(), 1u);
}

// --- Reveal ---

struct RevealCase {
    const char* name;
    const char* railcars;               // siding A, head first; its two blue railcars at the open end leave
    // In the order the clips start, which is from the open end inwards.
    std::vector<std::string> revealed;  // railcars that play the reveal
};

// Shares the tap helpers and runs once for each row of railcars.
class RevealTest : public TapRulesTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(RevealTest, TheHiddenRailcarsOfOneColourDirectlyBehindTheRunAreRevealed) {
    const RevealCase& c = GetParam();
    ASSERT_TRUE(LoadLevel(std::string(R"({"sidings": [{"id": "A", "rails": 5, "railcars": )") + c.railcars +
                          R"(}, {"id": "B", "rails": 3}]})"));
    // The two blue railcars leave, so what stays keeps its indices from 0 up to this count: three
    // for a row of five, none for a row of two, where the loops below do nothing.
    const int behind = CarCount("A") - 2;
    std::vector<bool> shownBefore;
    // Noted before the send, because a railcar that was visible all along must not be taken for a
    // revealed one afterwards.
    for (int i = 0; i < behind; ++i)
        shownBefore.push_back(CarAt("A", i)->colorState() == Railcar::ColorState::Shown);
    Tap("A");
    ASSERT_EQ(Selection().size(), 2u);
    Tap("B");
    std::vector<std::string> played;
    // Read without stepping, so the reveal has to start with the send itself and not when the run
    // arrives in B. The trace keeps the order of events, which makes the comparison one of order
    // too.
    for (const TraceLog::Event& e : engine->trace().events())
        if (e.type == "clip" && e.detail == "Railcar unlock effect") played.push_back(e.object);
    EXPECT_EQ(played, c.revealed);
    // The clip shows them when it reaches its reveal; the others stay hidden.
    StepSeconds(0.5);
    for (int i = 0; i < behind; ++i) {
        Railcar* r = CarAt("A", i);
        // A railcar should be visible if it was so before or if it is on the case's list; this
        // catches a reveal that goes too far as well as one that is missing.
        const bool shown =
            shownBefore[static_cast<std::size_t>(i)] ||
            std::find(c.revealed.begin(), c.revealed.end(), r->sceneObject().name()) != c.revealed.end();
        EXPECT_EQ(r->colorState() == Railcar::ColorState::Shown, shown) << r->sceneObject().name();
    }
}

// The walk inwards takes its colour from the first hidden railcar and ends at another colour or at
// a visible railcar. With red, red, green behind the run, only the green A2 is shown and the reds
// wait for a later move. With a hidden green behind a visible green, nothing is revealed although
// the colours match.
INSTANTIATE_TEST_SUITE_P(
    Reveals, RevealTest,
    ::testing::Values(
        RevealCase{"OnlyTheColourDirectlyBehind",
                   R"([{"color": "red", "hidden": true}, {"color": "red", "hidden": true},
                       {"color": "green", "hidden": true}, "blue", "blue"])",
                   {"Railcar A2"}},
        RevealCase{
            "EveryHiddenRailcarOfThatColour",
            R"([{"color": "green", "hidden": true}, {"color": "green", "hidden": true}, "blue", "blue"])",
            {"Railcar A1", "Railcar A0"}},
        RevealCase{"AShownRailcarBehindStopsIt",
                   R"([{"color": "green", "hidden": true}, "green", "blue", "blue"])",
                   {}},
        RevealCase{"NothingBehind", R"(["blue", "blue"])", {}}),
    [](const ::testing::TestParamInfo<RevealCase>& p) { return std::string(p.param.name); });

// A revealed railcar is shown halfway through its clip; it can be picked up only once the clip is
// over, so that the pop is not cut in its swollen pose.
TEST_F(TapRulesTest, ARevealedRailcarCanBePickedUpOnceItsRevealIsOver) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [
        {"id": "A", "rails": 2, "locomotive": false, "railcars": [{"color": "green", "hidden": true}, "red"]},
        {"id": "B", "rails": 2, "locomotive": false}]})"));
    Railcar* revealed = CarAt("A", 0);
    // The part whose scale the reveal changes; it is compared at the end to see that the pop
    // finished at its normal size.
    const SceneObject* body = revealed->sceneObject().FindChild("Body");
    ASSERT_NE(body, nullptr);
    Tap("A");
    Tap("B");
    ASSERT_TRUE(Playing(revealed->sceneObject(), "Railcar unlock effect"));
    // Steps to the frame in which the colour appears. The check inside also ends the loop: if the
    // clip ran out without showing the railcar, the test would fail here and not spin forever.
    while (revealed->colorState() == Railcar::ColorState::Hidden) {
        Step();
        ASSERT_TRUE(Playing(revealed->sceneObject(), "Railcar unlock effect"));
    }
    // The colour is visible but the clip still runs, so visibility alone must not be enough to be
    // picked up. The tap must not interrupt the clip either.
    Tap("A");
    EXPECT_TRUE(Selection().empty()) << "taken while its reveal still plays";
    EXPECT_TRUE(Playing(revealed->sceneObject(), "Railcar unlock effect"));

    // Covers the remaining part of the clip; the next check makes sure that it did.
    StepSeconds(0.5);
    ASSERT_FALSE(Playing(revealed->sceneObject(), "Railcar unlock effect"));
    const Vec3 scale = body->localScale();
    EXPECT_NEAR(scale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(scale.y, 1.0f, 1e-4f);
    Tap("A");
    // The same tap on the same railcar now selects it, so the refusal above came from the running
    // clip alone.
    EXPECT_EQ(Selection(), std::vector<Railcar*>{revealed});
}

}  // namespace
}  // namespace ym
