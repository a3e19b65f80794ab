// A fare's coin flies to the counter as the counter's own coin, over the HUD, and lands on it.
#include "hud/CoinFlights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "elements/Money.h"
#include "hud/MoneyUI.h"
#include "platform/animation/Animation.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Find.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "profile/User.h"
#include "support/ElementFixture.h"

namespace ym {
namespace {

using CoinFlightsTest = test::ElementTest;

// Two passengers who pay once a red railcar stops at their rail.
constexpr const char* kFaresYard = R"({"sidings": [
    {"id": "A", "rails": 2, "railcars": ["red"]},
    {"id": "B", "rails": 2, "railcars": []}],
    "passengers": [{"color": "red", "siding": "B", "rail": 0, "count": 2}]})";

// Averages the four corners, a quarter each, and projects the result through the rect's own
// canvas, so that the icon and the counter are compared on the screen. Corners at x 0, 0, 4 and 4
// give 0 + 0 + 1 + 1 = 2.
Vec2 Centre(const RectTransform& rect) {
    Vec3 centre(0.0f);
    for (const Vec3& corner : rect.worldCorners()) centre += corner * 0.25f;
    return Vec2(rect.sceneObject().GetComponentInParent<Canvas>()->WorldToScreenPoint(centre));
}

TEST_F(CoinFlightsTest, EachFlyingCoinShowsAsAHudCoinThatLandsOnTheCounterAndIsPutAway) {
    LoadYard(kFaresYard);
    const CoinFlights* flights = FindFirst<CoinFlights>();
    ASSERT_NE(flights, nullptr);
    const RectTransform& counter = *flights->m_CounterCoin;
    const int before = User::data().money;
    Tap("A");
    Tap("B");
    ASSERT_TRUE(StepUntil([&] { return flights->shown() > 0; }));
    for (const Money* coin : FindAll<Money>())
        if (coin->state() == Money::State::Flying) {
            EXPECT_FALSE(coin->GetComponent<MeshRenderer>()->enabled()) << "the HUD coin stands in for it";
        }

    // Follow the first HUD coin until its fare is credited: it ends on the counter's coin.
    const RectTransform* icon = nullptr;
    for (const Ref<RectTransform>& slot : flights->m_Icons)
        if (!icon && slot->sceneObject().activeSelf()) icon = slot.get();
    ASSERT_NE(icon, nullptr);
    Vec2 last = Centre(*icon);
    const float from = glm::distance(last, Centre(counter));
    ASSERT_TRUE(StepUntil([&] {
        if (icon->sceneObject().activeSelf()) last = Centre(*icon);
        return User::data().money > before;
    }));
    EXPECT_LT(glm::distance(last, Centre(counter)), from * 0.1f);
    EXPECT_NEAR(icon->size().x, counter.size().x, counter.size().x * 0.1f) << "the counter's own size";

    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(User::data().money, before + 2 * Money::kFare);
    EXPECT_EQ(flights->shown(), 0);
    for (const Ref<RectTransform>& slot : flights->m_Icons) EXPECT_FALSE(slot->sceneObject().activeSelf());
}

// Ten coins set off, more than there are HUD coins: the two last to set off fly as they are, and
// take the HUD coins the first to land leave, the one made first before the other.
TEST_F(CoinFlightsTest, CoinsBeyondTheHudCoinsTakeThemAsTheyAreFreedInTheOrderTheyWereMade) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "railcars": ["red"]},
        {"id": "B", "rails": 3, "railcars": []}],
        "passengers": [{"color": "red", "siding": "B", "rail": 0, "count": 4},
                       {"color": "red", "siding": "B", "rail": 1, "count": 4},
                       {"color": "red", "siding": "B", "rail": 2, "count": 2}]})");
    const CoinFlights* flights = FindFirst<CoinFlights>();
    std::vector<Money*> coins = FindAll<Money>(true);
    ASSERT_EQ(coins.size(), 10u);
    static_assert(CoinFlights::kIcons == 8);
    auto fly = [](Money* coin) {
        coin->sceneObject().SetActive(true);
        coin->Fly();
    };
    // Shown by a HUD coin: its own model is hidden.
    auto shown = [](const Money* coin) { return !coin->GetComponent<MeshRenderer>()->enabled(); };
    const int before = User::data().money;
    int frame = 0;
    int shownAt[2] = {-1, -1};  // the frames the two last coins took a HUD coin
    auto step = [&] {
        Step();
        ++frame;
        EXPECT_LE(flights->shown(), 8);
        for (int k = 0; k < 2; ++k)
            if (shownAt[k] < 0 && shown(coins[8 + k])) shownAt[k] = frame;
    };
    for (int k = 0; k < 8; ++k) {
        fly(coins[k]);
        step();
        step();
    }
    EXPECT_EQ(flights->shown(), 8);
    fly(coins[9]);
    fly(coins[8]);
    step();
    EXPECT_FALSE(shown(coins[8]));
    EXPECT_FALSE(shown(coins[9]));
    ASSERT_TRUE(StepUntil([&] {
        step();
        return User::data().money == before + 10 * Money::kFare;
    }));
    EXPECT_GT(shownAt[0], 0);
    EXPECT_GT(shownAt[1], shownAt[0]);
    EXPECT_EQ(flights->shown(), 0);
}

// The HUD coins hear of each coin as it sets off: no frame of theirs looks through the scene for
// coins, while they fly or while none does.
TEST_F(CoinFlightsTest, TheHudCoinsFramesLookNothingUp) {
    LoadYard(kFaresYard);
    CoinFlights* flights = FindFirst<CoinFlights>();
    ASSERT_NE(flights, nullptr);
    const ComponentIndex& index = engine->lifecycle().index();
    const int before = User::data().money;
    int most = 0;
    uint64_t lookups = 0;
    auto frame = [&] {
        const uint64_t queries = index.queries();
        flights->OnLateUpdate();
        lookups += index.queries() - queries;
        most = std::max(most, flights->shown());
        Step();
    };
    for (int i = 0; i < 10; ++i) frame();
    Tap("A");
    Tap("B");
    ASSERT_TRUE(StepUntil([&] {
        frame();
        return User::data().money == before + 2 * Money::kFare;
    }));
    EXPECT_EQ(most, 2) << "both coins were shown flying";
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(flights->shown(), 0);
    EXPECT_EQ(lookups, 0u);
}

// A coin finds the counter as it sets off and lands on that one: its flight's frames, the landing
// included, look nothing up.
TEST_F(CoinFlightsTest, ACoinLandsOnTheCounterItSetOffForWithoutLookingItUpAgain) {
    LoadYard(kFaresYard);
    Money* coin = FindFirst<Money>(true);
    ASSERT_NE(coin, nullptr);
    coin->sceneObject().SetActive(true);
    coin->Fly();
    ASSERT_EQ(coin->state(), Money::State::Flying);
    const int before = User::data().money;
    const ComponentIndex& index = engine->lifecycle().index();
    const uint64_t queries = index.queries();
    for (int i = 0; i < 1000 && coin->state() == Money::State::Flying; ++i) coin->OnUpdate();
    EXPECT_EQ(index.queries(), queries);
    EXPECT_EQ(coin->state(), Money::State::Idle);
    EXPECT_EQ(User::data().money, before + Money::kFare);
    EXPECT_TRUE(FindFirst<MoneyUI>()->m_Animation->isPlaying()) << "the counter marks the credit";
}

}  // namespace
}  // namespace ym
