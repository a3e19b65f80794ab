// A fare's coin flies to the counter as the counter's own coin, over the HUD, and lands on it.
#include "hud/CoinFlights.h"

#include <gtest/gtest.h>

#include "elements/Money.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "profile/User.h"
#include "support/ElementFixture.h"

namespace ym {
namespace {

using CoinFlightsTest = test::ElementTest;

// Averages the four corners, a quarter each, and projects the result through the rect's own
// canvas, so that the icon and the counter are compared on the screen. Corners at x 0, 0, 4 and 4
// give 0 + 0 + 1 + 1 = 2.
Vec2 Centre(const RectTransform& rect) {
    Vec3 centre(0.0f);
    for (const Vec3& corner : rect.worldCorners()) centre += corner * 0.25f;
    return Vec2(rect.sceneObject().GetComponentInParent<Canvas>()->WorldToScreenPoint(centre));
}

TEST_F(CoinFlightsTest, EachFlyingCoinShowsAsAHudCoinThatLandsOnTheCounterAndIsPutAway) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "railcars": ["red"]},
        {"id": "B", "rails": 2, "railcars": []}],
        "passengers": [{"color": "red", "siding": "B", "rail": 0, "count": 2}]})");
    const CoinFlights* flights = FindFirst<CoinFlights>();
    ASSERT_NE(flights, nullptr);
    const RectTransform& counter = *flights->m_CounterCoin;
    const int before = User::data().money;
    // The red railcar goes to B, where two red passengers wait; each pays a fare, which the total
    // at the end counts as 2 * kFare.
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
    // The icon may be put away in the step that credits the fare, so its position is recorded
    // while it is still active.
    ASSERT_TRUE(StepUntil([&] {
        if (icon->sceneObject().activeSelf()) last = Centre(*icon);
        return User::data().money > before;
    }));
    // The limit scales with the flight: an icon that began 300 units away has to be last seen
    // within 30.
    EXPECT_LT(glm::distance(last, Centre(counter)), from * 0.1f);
    EXPECT_NEAR(icon->size().x, counter.size().x, counter.size().x * 0.1f) << "the counter's own size";

    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(User::data().money, before + 2 * Money::kFare);
    EXPECT_EQ(flights->shown(), 0);
    for (const Ref<RectTransform>& slot : flights->m_Icons) EXPECT_FALSE(slot->sceneObject().activeSelf());
}

}  // namespace
}  // namespace ym
