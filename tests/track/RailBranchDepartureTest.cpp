// A complete branch's departure and the taps around it: a selected run of the branch goes with the
// train and can no longer be sent anywhere, and a tap while a lock opens does not keep the train in.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "profile/User.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

using State = Railcar::State;

class RailBranchDepartureTest : public test::ElementTest {};

// Siding A is full of red but locked; the green key rides on B, which C's railcar completes.
constexpr const char* kLockedYard = R"({"sidings": [
    {"id": "A", "rails": 3, "railcars": [{"color": "red", "lock": "green"}, "red", "red"]},
    {"id": "B", "rails": 2, "railcars": [{"color": "green", "key": "green"}]},
    {"id": "C", "rails": 1, "locomotive": false, "railcars": ["green"]},
    {"id": "E", "rails": 3, "locomotive": false, "railcars": []}]})";

// Siding A's first train takes B's open-end red; the next two reds fill A while its locomotive is out.
constexpr const char* kAwayYard = R"({"sidings": [
    {"id": "A", "rails": 2, "railcars": ["red"]},
    {"id": "B", "rails": 3, "locomotive": false, "railcars": ["red", "red", "red"]},
    {"id": "E", "rails": 3, "locomotive": false, "railcars": []}]})";

enum class Trigger { UnlockBooster, KeyArrival, LocomotiveReturn };

struct DepartureCase {
    const char* name;
    const char* yard;
    Trigger trigger;
    std::size_t length;  // A's railcars once it is full
};

void PrintTo(const DepartureCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectedRunDepartureTest : public RailBranchDepartureTest,
                                 public ::testing::WithParamInterface<DepartureCase> {
protected:
    bool AllStop(const std::string& id) const {
        for (Railcar* r : Cars(id))
            if (r->state() != State::STOP) return false;
        return true;
    }
};

TEST_P(SelectedRunDepartureTest, TheSelectionIsDroppedAndTheTrainLeavesWhole) {
    const DepartureCase& c = GetParam();
    User::data().unlock = c.trigger == Trigger::UnlockBooster ? 1 : 0;
    ASSERT_NO_FATAL_FAILURE(LoadYard(c.yard));
    switch (c.trigger) {
        case Trigger::UnlockBooster:
            break;
        case Trigger::KeyArrival:
            // C completes B, whose departure sends the key to A's lock.
            Tap("C");
            Tap("B");
            break;
        case Trigger::LocomotiveReturn:
            Tap("B");
            Tap("A");
            ASSERT_TRUE(StepUntil([&] { return Cars("A").empty(); }));
            Tap("B");
            Tap("A");
            ASSERT_TRUE(StepUntil([&] { return AllStop("A"); }));
            ASSERT_NE(LocomotiveOf("A")->state(), Locomotive::State::IDLE)
                << "the case needs the locomotive still away";
            break;
    }
    // The open-end run of the full branch is selected when it gets free to leave.
    Tap("A");
    ASSERT_EQ(RailBranch::selectedRailCars().size(), 2u);
    const std::vector<Railcar*> cars = Cars("A");
    ASSERT_EQ(cars.size(), c.length);
    const std::vector<Ref<Railcar>> train(cars.begin(), cars.end());
    if (c.trigger == Trigger::UnlockBooster) Booster("unlock");

    ASSERT_TRUE(StepUntil([&] { return train.front()->state() == State::COMPLETED; }, 5.0));
    EXPECT_TRUE(RailBranch::selectedRailCars().empty()) << "the run belongs to the train now";

    // A tap on an empty siding in the half second before the train leaves sends nothing.
    const std::size_t history = RailBranch::railCarHistory().size();
    Tap("E");
    EXPECT_TRUE(Cars("E").empty());
    EXPECT_EQ(RailBranch::railCarHistory().size(), history);
    for (const Ref<Railcar>& r : train) EXPECT_EQ(r->state(), State::COMPLETED);

    ASSERT_TRUE(StepUntil([&] { return Cars("A").empty(); }, 2.0));
    Locomotive* locomotive = LocomotiveOf("A");
    for (const Ref<Railcar>& r : train) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->sceneObject().parent(), &locomotive->sceneObject()) << r->sceneObject().name();
    }
    // Nor does one after the departure.
    Tap("E");
    EXPECT_TRUE(Cars("E").empty());
    ASSERT_TRUE(WaitIdle());
    for (const Ref<Railcar>& r : train) EXPECT_FALSE(r) << "the whole train ran out";
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, SelectedRunDepartureTest,
    ::testing::Values(DepartureCase{"UnlockBooster", kLockedYard, Trigger::UnlockBooster, 3},
                      DepartureCase{"KeyArrival", kLockedYard, Trigger::KeyArrival, 3},
                      DepartureCase{"LocomotiveReturn", kAwayYard, Trigger::LocomotiveReturn, 2}),
    [](const ::testing::TestParamInfo<DepartureCase>& p) { return std::string(p.param.name); });

// The lock opens at the start of its railcar's unlock clip, but the branch may leave only at the
// clip's event. A tap on the branch in between must leave the clip to run.
struct OpeningCase {
    const char* name;
    bool booster;  // the unlock booster, else the key of B's train
};

void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << c.name;
}

class TapWhileUnlockingTest : public RailBranchDepartureTest,
                              public ::testing::WithParamInterface<OpeningCase> {
protected:
    bool Unlocking(const Railcar& railcar) const {
        return railcar.GetComponent<Animation>()->IsPlaying("Railcar unlock effect");
    }
};

TEST_P(TapWhileUnlockingTest, ATapRightAfterTheLockOpensDoesNotKeepTheTrainIn) {
    const OpeningCase& c = GetParam();
    User::data().unlock = c.booster ? 1 : 0;
    ASSERT_NO_FATAL_FAILURE(LoadYard(kLockedYard));
    Railcar* locked = Car("Railcar A0");
    const std::vector<Railcar*> cars = Cars("A");
    const std::vector<Ref<Railcar>> train(cars.begin(), cars.end());
    if (c.booster) {
        Booster("unlock");
    } else {
        Tap("C");
        Tap("B");
        ASSERT_TRUE(StepUntil([&] { return locked->railcarLock() == nullptr; }, 5.0));
    }
    ASSERT_EQ(locked->railcarLock(), nullptr);
    ASSERT_TRUE(Unlocking(*locked));

    // The next frame: the free railcars in front are picked up, the one being unlocked is not.
    Tap("A");
    EXPECT_EQ(RailBranch::selectedRailCars(), (std::vector<Ref<Railcar>>{train[2], train[1]}));
    EXPECT_TRUE(Unlocking(*locked));
    Tap("A");
    EXPECT_TRUE(RailBranch::selectedRailCars().empty());
    EXPECT_TRUE(Unlocking(*locked));

    ASSERT_TRUE(StepUntil([&] { return Cars("A").empty(); }, 2.0)) << "the unlocked train never left";
    for (const Ref<Railcar>& r : train) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->sceneObject().parent(), &LocomotiveOf("A")->sceneObject()) << r->sceneObject().name();
    }
}

INSTANTIATE_TEST_SUITE_P(Openings, TapWhileUnlockingTest,
                         ::testing::Values(OpeningCase{"UnlockBooster", true},
                                           OpeningCase{"KeyArrival", false}),
                         [](const ::testing::TestParamInfo<OpeningCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace ym
