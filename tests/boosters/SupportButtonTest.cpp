// What every booster button shares: buying one for 100 coins at a count of 0, and refusing a use
// while a railcar drives or the tutorial still has a step to show.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "boosters/SupportRailButton.h"
#include "boosters/SupportSwapButton.h"
#include "boosters/SupportUndoButton.h"
#include "boosters/SupportUnlockButton.h"
#include "elements/RailcarLock.h"
#include "feedback/Tutorial.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "profile/User.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "track/SupportRails.h"

namespace ym {
namespace {

struct Kind {
    const char* name;
    int32_t UserData::*count;
    std::function<SupportButton*()> find;
};

const Kind kKinds[] = {
    {"undo", &UserData::undo, [] { return FindFirst<SupportUndoButton>(); }},
    {"rail", &UserData::rail, [] { return FindFirst<SupportRailButton>(); }},
    {"swap", &UserData::swap, [] { return FindFirst<SupportSwapButton>(); }},
    {"unlock", &UserData::unlock, [] { return FindFirst<SupportUnlockButton>(); }},
};

// A lock with its key, so that the unlock button takes taps; C and D trade a railcar to and fro.
constexpr const char* kYard = R"({"sidings": [
    {"id": "A", "rails": 2, "locomotive": false, "railcars": [{"color": "blue", "lock": "red"}]},
    {"id": "B", "rails": 2, "locomotive": false, "railcars": [{"color": "green", "key": "red"}]},
    {"id": "C", "rails": 2, "locomotive": false, "railcars": ["yellow"]},
    {"id": "D", "rails": 2, "locomotive": false, "railcars": []}]})";

class SupportButtonTest : public test::ElementTest {
protected:
    // A move, so that the undo button has something to take back.
    void Move() {
        const bool fromC = !Cars("C").empty();
        Tap(fromC ? "C" : "D");
        Tap(fromC ? "D" : "C");
    }
    // Past the haptic interval, so that the next tap's pulse is not dropped.
    void Settle() { Wait(0.3); }
};

TEST_F(SupportButtonTest, AtCountZeroATapBuysOneForExactly100CoinsAndWith99OnlyPulses) {
    LoadYard(kYard);
    Move();
    ASSERT_TRUE(WaitIdle());
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        SupportButton* button = kind.find();
        EXPECT_TRUE(button->m_BuyUI->activeSelf()) << "the badge shows at 0";

        User::data().money = 99;
        Settle();
        std::size_t pulses = Pulses();
        Booster(kind.name);
        EXPECT_EQ(User::data().*kind.count, 0);
        EXPECT_EQ(User::data().money, 99);
        EXPECT_TRUE(button->m_BuyUI->activeSelf());
        EXPECT_EQ(Pulses(), pulses + 1);

        User::data().money = 100;
        Settle();
        pulses = Pulses();
        Booster(kind.name);
        EXPECT_EQ(User::data().*kind.count, 1);
        EXPECT_EQ(User::data().money, 0);
        EXPECT_EQ(Stored().*kind.count, 1);
        EXPECT_EQ(Stored().money, 0);
        EXPECT_FALSE(button->m_BuyUI->activeSelf());
        EXPECT_EQ(button->m_Quantity->text(), "1");
        EXPECT_EQ(Pulses(), pulses + 1);
    }
    EXPECT_EQ(FindFirst<SupportRails>(), nullptr) << "buying uses nothing";
    EXPECT_NE(Car("Railcar A0")->railcarLock(), nullptr);
}

TEST_F(SupportButtonTest, AUseWhileARailcarDrivesOnlyPulses) {
    LoadYard(kYard);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        User::data().*kind.count = 2;
        Move();
        Settle();
        ASSERT_FALSE(Railcar::CheckAllCarsStop()) << "the scenario needs a railcar on its way";
        const std::size_t history = RailBranch::railCarHistory().size();
        const std::size_t pulses = Pulses();
        Booster(kind.name);
        EXPECT_EQ(User::data().*kind.count, 2);
        EXPECT_EQ(Pulses(), pulses + 1);
        EXPECT_EQ(RailBranch::railCarHistory().size(), history);
        ASSERT_TRUE(WaitIdle());
    }
    EXPECT_EQ(FindFirst<SupportRails>(), nullptr);
    EXPECT_NE(Car("Railcar A0")->railcarLock(), nullptr);
}

// The same yard with a tutorial that moves C's railcar to D and back.
constexpr const char* kTutorialYard = R"({"sidings": [
    {"id": "A", "rails": 2, "locomotive": false, "railcars": [{"color": "blue", "lock": "red"}]},
    {"id": "B", "rails": 2, "locomotive": false, "railcars": [{"color": "green", "key": "red"}]},
    {"id": "C", "rails": 2, "locomotive": false, "railcars": ["yellow"]},
    {"id": "D", "rails": 2, "locomotive": false, "railcars": []}],
  "tutorial": [{"from": "C", "to": "D"}, {"from": "D", "to": "C"}]})";

TEST_F(SupportButtonTest, NoBoosterIsUsedWhileTheTutorialHasAStepLeft) {
    LoadYard(kTutorialYard);
    for (const Kind& kind : kKinds) User::data().*kind.count = 1;
    // What a use would change.
    struct Yard {
        std::vector<std::vector<Railcar*>> cars;
        std::size_t history;
        std::size_t rails;
        bool locked;
        bool operator==(const Yard&) const = default;
    };
    const auto yard = [this] {
        Yard y{{},
               RailBranch::railCarHistory().size(),
               FindAll<Rail>().size(),
               Car("Railcar A0")->railcarLock() != nullptr};
        for (const char* id : {"A", "B", "C", "D"}) y.cars.push_back(Cars(id));
        return y;
    };

    Move();  // the first step: C to D, which the undo could take back
    ASSERT_TRUE(WaitIdle());
    ASSERT_NE(Tutorial::TutorialGetMustTapBranch(), nullptr);
    ASSERT_EQ(RailBranch::railCarHistory().size(), 1u);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const Yard before = yard();
        Booster(kind.name);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(User::data().*kind.count, 1);
        EXPECT_TRUE(yard() == before) << "the yard changed";
        EXPECT_EQ(FindFirst<SupportRails>(), nullptr);
    }

    Move();  // the last step: D back to C
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Tutorial::TutorialGetMustTapBranch(), nullptr);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Booster(kind.name);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(User::data().*kind.count, 0) << "used once the tutorial is over";
    }
    EXPECT_EQ(RailBranch::railCarHistory().size(), 1u) << "the undo took the last move back";
    EXPECT_EQ(Cars("D").size(), 1u);
    EXPECT_NE(FindFirst<SupportRails>(), nullptr);
    EXPECT_EQ(Car("Railcar A0")->railcarLock(), nullptr);
}

}  // namespace
}  // namespace ym
