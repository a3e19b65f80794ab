// Passengers boarding railcars of their colour and paying their fare.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "elements/Money.h"
#include "elements/Passenger.h"
#include "hud/MoneyUI.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "profile/User.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/Rail.h"

namespace ym {
namespace {

using PState = Passenger::State;

// Drives a railcar onto a rail with two taps, the first on its siding and the second on the
// target, then steps the game and watches the passengers waiting there. Passenger states show who
// was called and who boarded, the count of Money objects shows which coins have landed, and the
// balance in User::data() shows what was paid. Passengers are looked up before the taps, while
// they still stand at their rails, and the pointers are kept for the later checks.
class PassengerTest : public test::ElementTest {
protected:
    // The result may be empty, so a caller that takes element [0] relies on its yard placing such
    // a passenger.
    std::vector<Passenger*> At(ElementColor color, Rail* rail) const {
        std::vector<Passenger*> found;
        for (Passenger* p : FindAll<Passenger>(true))
            if (p->color() == color && p->rail() == rail) found.push_back(p);
        return found;
    }
    // Counts the coins of the whole scene, whoever holds them. The boarding yard starts with five,
    // one for each passenger, and three landings leave two.
    static std::size_t Coins() { return FindAll<Money>(true).size(); }
};

// A red railcar sent onto rail 2 of A: three red passengers wait there, with one blue passenger, and
// a red one waits at rail 1 where the level placed a red railcar.
constexpr const char* kBoardingYard = R"({"sidings": [
    {"id": "A", "rails": 3, "locomotive": false, "railcars": ["red", "red"]},
    {"id": "B", "rails": 3, "railcars": ["red"]}],
  "passengers": [
    {"color": "red", "siding": "A", "rail": 2, "count": 3},
    {"color": "blue", "siding": "A", "rail": 2},
    {"color": "red", "siding": "A", "rail": 1}]})";

TEST_F(PassengerTest,
       OnlyPassengersOfTheColourAtTheStoppingRailcarsRailBoardItAndEachPays10WhenTheCoinLands) {
    LoadYard(kBoardingYard);
    const std::vector<Passenger*> riders = At(ElementColor::Red, RailOf("A", 2));
    // One differs from the riders by colour and the other by rail, so each half of the boarding
    // condition has its own counterexample.
    const std::vector<Passenger*> others = {At(ElementColor::Blue, RailOf("A", 2))[0],
                                            At(ElementColor::Red, RailOf("A", 1))[0]};
    ASSERT_EQ(riders.size(), 3u);
    Railcar* railcar = Car("Railcar B0");
    User::data().money = 0;

    Tap("B");
    Tap("A");
    // Driving onto their rail does not call them; the stop does.
    while (railcar->state() != Railcar::State::STOP) {
        // Checked before the step, so the frame that brings the stop is left out: the loop ends
        // there and the riders must already be walking.
        for (Passenger* p : riders) ASSERT_EQ(p->state(), PState::Idle);
        Step();
    }
    for (Passenger* p : riders) {
        EXPECT_EQ(p->state(), PState::Walk);
        EXPECT_EQ(p->railcar(), railcar);
    }

    // The money rises by exactly one fare for each coin that lands, in the frame it lands.
    std::size_t coins = Coins();
    int money = User::data().money;
    ASSERT_TRUE(StepUntil(
        [&] {
            const std::size_t nowCoins = Coins();
            const int nowMoney = User::data().money;
            // Both baselines move on at every evaluation, so this compares one step with the next.
            // If one coin lands, the count goes from 5 to 4 and the money must go from 0 to 10 in
            // that same step.
            EXPECT_EQ(nowMoney - money, 10 * static_cast<int>(coins - nowCoins));
            coins = nowCoins;
            money = nowMoney;
            return nowMoney >= 30 && runner->IsIdle();
        },
        5.0));
    // Extra time after the third fare, so that a late or doubled payment would push the balance
    // past 30.
    Wait(1.0);
    EXPECT_EQ(User::data().money, 30);
    for (Passenger* p : riders) {
        EXPECT_EQ(p->state(), PState::Rest);
        EXPECT_EQ(p->sceneObject().parent(), &railcar->sceneObject()) << "a boarded passenger rides along";
    }
    for (Passenger* p : others) EXPECT_EQ(p->state(), PState::Idle);
    riders[0]->WalkInto(Car("Railcar A0"));
    EXPECT_EQ(riders[0]->railcar(), railcar) << "a passenger boards one railcar only";
    EXPECT_EQ(riders[0]->state(), PState::Rest);
    EXPECT_EQ(Coins(), 2u) << "the coins of the passengers who stayed are still with them";
}

TEST_F(PassengerTest, FaresOnTopOfANearlyFullPurseStopAtTheLargestBalance) {
    LoadYard(kBoardingYard);
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    // The first fare leaves top - 5, the second would overshoot by 5 and must stop at top, and the
    // third must leave it there.
    User::data().money = top - 15;
    Tap("B");
    Tap("A");
    ASSERT_TRUE(WaitIdle());
    Wait(2.0);
    // The capped balance cannot tell two fares from three, so the coins are counted: 5 - 3 = 2.
    EXPECT_EQ(Coins(), 2u) << "three fares were paid";
    EXPECT_EQ(User::data().money, top);
    EXPECT_EQ(Stored().money, top);
}

TEST_F(PassengerTest, ACoinWithoutAMoneyCounterVanishesAndCreditsNothing) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "locomotive": false, "railcars": ["red"]},
        {"id": "B", "rails": 2, "railcars": ["red"]}],
      "passengers": [{"color": "red", "siding": "A", "rail": 1}]})");
    // Must come before the taps, so that the counter is already gone when the coin is given.
    Destroy(&FindFirst<MoneyUI>()->sceneObject());
    User::data().money = 50;
    Passenger* passenger = FindFirst<Passenger>();

    Tap("B");
    Tap("A");
    ASSERT_TRUE(StepUntil([&] { return passenger->state() == PState::GiveMoney; }));
    ASSERT_EQ(Coins(), 1u) << "the coin rises first";
    ASSERT_TRUE(StepUntil([&] { return passenger->state() == PState::Rest; }));
    Step();
    EXPECT_EQ(Coins(), 0u);
    Wait(2.0);
    EXPECT_EQ(User::data().money, 50);
}

TEST_F(PassengerTest, ARevealedRailcarCallsItsPassengersWhileItsRevealClipStillPlays) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "locomotive": false, "railcars": ["red", {"color": "red", "hidden": true}, "blue"]},
        {"id": "B", "rails": 3, "railcars": []}],
      "passengers": [{"color": "red", "siding": "A", "rail": 1}, {"color": "red", "siding": "A", "rail": 0}]})");
    Railcar* hidden = Car("Railcar A1");
    Tap("A");
    Tap("B");
    // Sending the blue railcar away leaves this one at the open end. Its colour state is still
    // Hidden, yet its passenger must already walk.
    EXPECT_EQ(hidden->colorState(), Railcar::ColorState::Hidden);
    EXPECT_EQ(At(ElementColor::Red, RailOf("A", 1))[0]->state(), PState::Walk);
    EXPECT_EQ(At(ElementColor::Red, RailOf("A", 0))[0]->state(), PState::Idle) << "A0 was never hidden";
}

}  // namespace
}  // namespace ym
