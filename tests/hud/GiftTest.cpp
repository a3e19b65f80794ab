/*
 * Follows the gift from a filling button to a credited reward. The button shows the fill and opens
 * the gift screen when full; a claim closes the screen and sends an icon across the HUD to the
 * widget of its reward. Credit, save and refresh happen when the icon arrives, so an icon lost on
 * the way leaves the gift full. Tests either go through the screen with scripted taps or launch an
 * icon directly, and they hold it by a Ref that turns false once its object is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boosters/SupportRailButton.h"
#include "boosters/SupportSwapButton.h"
#include "boosters/SupportUndoButton.h"
#include "boosters/SupportUnlockButton.h"
#include "game/Game.h"
#include "hud/Gift.h"
#include "hud/GiftButton.h"
#include "hud/GiftItem.h"
#include "hud/HudBuilder.h"
#include "hud/MoneyUI.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/User.h"
#include "screens/ScreenController.h"
#include "screens/ScreenManager.h"
#include "support/GameFixture.h"

namespace ym {
namespace {

using Kind = ScriptAction::Kind;

class GiftTest : public test::GameTest {
protected:
    // Returns void because the fatal assertions need it; callers wrap the call so that a failure
    // here stops them too. The button is fetched after each start, since it belongs to the loaded
    // scene.
    void StartWith(const UserData& profile) {
        SetStoredProfile(profile);
        ASSERT_NO_FATAL_FAILURE(Start());
        button = FindFirst<GiftButton>();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->m_GiftImage.get(), nullptr);
        ASSERT_NE(button->m_Animator.get(), nullptr);
    }
    // The default gift number is even, which gives coins; the booster tests pass 1.
    static UserData WithGift(int progress, int giftLevel = 2, int money = 0) {
        UserData d;
        d.gift_progress = progress;
        d.gift_level = giftLevel;
        d.money = money;
        return d;
    }
    float Fill() const { return button->m_GiftImage->fillAmount(); }
    // Empty when nothing has been triggered yet, so back() is not called on an empty history.
    std::string LastTrigger() const {
        const auto& history = button->m_Animator->triggerHistory();
        return history.empty() ? std::string() : history.back();
    }
    // A reward icon put straight onto the HUD and sent off, as a claim does.
    GiftItem* LaunchIcon(GiftType type) {
        // Skips the button and the gift screen. The returned pointer is raw, so callers that step
        // further wrap it in a Ref to see the icon's end.
        SceneObject* icon = Instantiate(HudBuilder::GiftItemTemplate(type), nullptr);
        CurrentGame()->AddToCanvas(icon);
        auto* item = icon->GetComponent<GiftItem>();
        item->Fly();
        return item;
    }
    // Steps until the icon has arrived (its object is gone); false after `limitSeconds`.
    bool StepUntilArrived(const Ref<GiftItem>& item, double limitSeconds = 5.0) {
        return StepUntil([&] { return !item; }, limitSeconds);
    }

    GiftButton* button = nullptr;
};

// The fill is progress / 10, so 9 gives 0.9 and still counts as not full. The trigger is the last
// one fired by the start itself, before the tap.
struct FillCase {
    int progress;
    float fill;
    const char* trigger;
    bool opens;
};

class GiftButtonFillTest : public GiftTest, public testing::WithParamInterface<FillCase> {};

TEST_P(GiftButtonFillTest, ShowsTheFillAndOpensTheGiftScreenOnlyWhenFull) {
    const FillCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWith(WithGift(c.progress)));
    EXPECT_FLOAT_EQ(Fill(), c.fill);
    EXPECT_EQ(LastTrigger(), c.trigger);
    // Taken before the tap, so that a tap which does nothing can be told from one that fires the
    // same trigger again.
    const std::size_t triggers = button->m_Animator->triggerHistory().size();

    ASSERT_NO_FATAL_FAILURE(TapUI(button->GetComponent<Button>()));
    ASSERT_TRUE(runner->WaitIdle());
    if (c.opens) {
        EXPECT_EQ(LastTrigger(), "Open");
        EXPECT_EQ(ScreenManager::OpenScreenNames(), (std::vector<std::string>{"Gift"}));
        const Gift* gift = FindFirst<Gift>();
        ASSERT_NE(gift, nullptr);
        const ScreenController* controller = gift->GetComponent<ScreenController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->showAnimation(), "ScaleShow");
        EXPECT_EQ(controller->hideAnimation(), "ScaleHide");
    } else {
        EXPECT_EQ(button->m_Animator->triggerHistory().size(), triggers)
            << "a tap on a gift not full does nothing";
        EXPECT_TRUE(ScreenManager::OpenScreenNames().empty());
    }
    // Nothing takes the gift before its icon arrives.
    EXPECT_EQ(User::data().gift_progress, c.progress);
    EXPECT_EQ(User::data().gift_level, 2);
}

INSTANTIATE_TEST_SUITE_P(Progress, GiftButtonFillTest,
                         testing::Values(FillCase{0, 0.0f, "NotFull", false},
                                         FillCase{9, 0.9f, "NotFull", false},
                                         FillCase{10, 1.0f, "Full", true}),
                         [](const testing::TestParamInfo<FillCase>& p) {
                             return std::to_string(p.param.progress);
                         });

TEST_F(GiftTest, ASecondTapWhileTheGiftScreenOpensOpensNoOther) {
    ASSERT_NO_FATAL_FAILURE(StartWith(WithGift(10)));
    // Two taps in a row come while the screen opens; the third comes once it is fully open.
    ASSERT_NO_FATAL_FAILURE(Do(Kind::TapGift));
    ASSERT_NO_FATAL_FAILURE(Do(Kind::TapGift));
    ASSERT_TRUE(runner->WaitIdle());
    ASSERT_NO_FATAL_FAILURE(Do(Kind::TapGift));
    ASSERT_TRUE(runner->WaitIdle());
    EXPECT_EQ(ScreenManager::OpenScreenNames(), (std::vector<std::string>{"Gift"}));
    EXPECT_EQ(FindAll<Gift>().size(), 1u) << "one reward per full gift";
}

TEST_F(GiftTest, AGiftScreenClosedWithoutAClaimLeavesTheGiftFull) {
    ASSERT_NO_FATAL_FAILURE(StartWith(WithGift(10)));
    ASSERT_NO_FATAL_FAILURE(Do(Kind::TapGift));
    ASSERT_TRUE(runner->WaitIdle());
    ASSERT_NO_FATAL_FAILURE(Do(Kind::Back));
    ASSERT_TRUE(runner->WaitIdle());
    // A further second gives a late credit the time to show up.
    runner->Wait(1.0);
    EXPECT_TRUE(ScreenManager::OpenScreenNames().empty());
    EXPECT_EQ(User::data().gift_progress, 10);
    EXPECT_EQ(User::data().gift_level, 2);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    // The tap had sent the animator to "Open", so closing the screen has to bring it back.
    EXPECT_EQ(button->m_Animator->currentState(), "Full") << "the button still shows a full gift";
    // And it can be opened again.
    ASSERT_NO_FATAL_FAILURE(Do(Kind::TapGift));
    ASSERT_TRUE(runner->WaitIdle());
    EXPECT_EQ(ScreenManager::OpenScreenNames(), (std::vector<std::string>{"Gift"}));
}

TEST_F(GiftTest, AnIconStillFlyingWhenTheLevelIsLeftGoesWithItAndTheGiftStaysFull) {
    ASSERT_NO_FATAL_FAILURE(StartWith(WithGift(10, 2, 30)));
    const Ref<GiftItem> item(LaunchIcon(GiftType::Money));
    // Far away, so that the scene is gone long before the icon could arrive.
    item->sceneObject().setPosition(item->target()->sceneObject().position() + Vec3(0.0f, -400.0f, 0.0f));
    // At ten units a second the 400 units take about 40 seconds, so the icon ends with its scene
    // and not by arriving.
    Game::Retry();
    ASSERT_TRUE(StepUntil([&] { return !item; }));
    ASSERT_TRUE(StepUntil([&] { return CurrentGame() && runner->IsIdle(); }));
    EXPECT_EQ(User::data().money, 30);
    EXPECT_EQ(User::data().gift_progress, 10);
    EXPECT_EQ(User::data().gift_level, 2);
    // The old button went with its scene, and Fill() reads through this pointer.
    button = FindFirst<GiftButton>();
    EXPECT_FLOAT_EQ(Fill(), 1.0f) << "the next scene offers the gift again";
}

TEST_F(GiftTest, ClaimedCoinsFlyToTheCounterAtTenUnitsASecondAndAreCreditedAndSavedOnArrival) {
    ASSERT_NO_FATAL_FAILURE(StartWith(WithGift(10, 2, 30)));
    ASSERT_NO_FATAL_FAILURE(Do(Kind::TapGift));
    ASSERT_TRUE(runner->WaitIdle());
    Gift* gift = FindFirst<Gift>();
    ASSERT_NE(gift, nullptr);
    ASSERT_EQ(gift->giftType(), GiftType::Money) << "an even gift number gives coins";
    ASSERT_NE(gift->item(), nullptr);
    EXPECT_EQ(gift->item()->state(), GiftItem::State::Idle);
    const Ref<GiftItem> item(gift->item());
    MoneyUI* counter = FindFirst<MoneyUI>();
    Animation* pop = counter->m_Animation.get();

    ASSERT_NO_FATAL_FAILURE(Do(Kind::ClaimGift));
    ASSERT_TRUE(item) << "the icon outlives the gift screen";
    EXPECT_TRUE(ScreenManager::OpenScreenNames().empty());
    EXPECT_EQ(FindFirst<Gift>(), nullptr);
    EXPECT_EQ(item->sceneObject().parent(), &CurrentGame()->m_Canvas->sceneObject());
    EXPECT_EQ(item->state(), GiftItem::State::Flying);
    EXPECT_EQ(item->target(), counter);

    const float step = 10.0f * kFrame;  // ten world units per second
    int frames = 0;
    // Each pass measures the distance, steps one frame and measures again: in flight it has to
    // shrink by exactly one step, and on arrival the rest must have been no more than a step. The
    // icon is tested again after the step because it can be destroyed in it.
    while (item) {
        const Vec3 goal = counter->sceneObject().position();
        const float before = math::Distance(item->sceneObject().position(), goal);
        // Nothing is credited while it flies.
        ASSERT_EQ(User::data().money, 30);
        ASSERT_FALSE(pop->isPlaying());
        Step();
        ++frames;
        // Bounds the loop, which would otherwise run for ever with an icon that does not land.
        ASSERT_LT(frames, 600) << "the icon never arrives";
        if (item) {
            EXPECT_NEAR(math::Distance(item->sceneObject().position(), goal), before - step, 1e-4f)
                << "frame " << frames;
        } else {
            EXPECT_LE(before, step + 1e-4f) << "arrived from further than one frame's step";
        }
    }

    // 30 coins from before and 50 from the gift.
    EXPECT_EQ(User::data().money, 80);
    EXPECT_EQ(counter->m_MoneyText->text(), "80");
    EXPECT_TRUE(pop->isPlaying()) << "the counter marks the credit";
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(LastTrigger(), "NotFull");
    // Arrival empties the fill, moves the gift number from 2 to 3 and adds the coins, and the save
    // has to hold all three.
    UserData saved = WithGift(0, 3, 80);
    EXPECT_EQ(Stored(), saved.ToJson());
}

// The claim is credited when the icon lands; until then the button still shows a full gift.
TEST_F(GiftTest, ATapWhileTheClaimedIconFliesOpensNoSecondGift) {
    ASSERT_NO_FATAL_FAILURE(StartWith(WithGift(10, 2, 30)));
    ASSERT_NO_FATAL_FAILURE(Do(Kind::TapGift));
    ASSERT_TRUE(runner->WaitIdle());
    ASSERT_NO_FATAL_FAILURE(Do(Kind::ClaimGift));
    const Ref<GiftItem> item = FindFirst<GiftItem>();
    ASSERT_TRUE(item);
    ASSERT_EQ(item->state(), GiftItem::State::Flying);
    ASSERT_FLOAT_EQ(Fill(), 1.0f);

    // Once the screen's shield has gone and the button takes taps again.
    runner->Wait(0.4);
    ASSERT_TRUE(item);
    // The button still shows a full gift and takes taps, so the number of triggers tells whether
    // this tap got through.
    const std::size_t triggers = button->m_Animator->triggerHistory().size();
    ASSERT_NO_FATAL_FAILURE(Do(Kind::TapGift));
    ASSERT_TRUE(item) << "the tap has to come during the flight";
    StepFrames(10);
    EXPECT_TRUE(ScreenManager::OpenScreenNames().empty());
    EXPECT_EQ(FindFirst<Gift>(), nullptr);
    EXPECT_EQ(button->m_Animator->triggerHistory().size(), triggers) << "the gift did not open again";
    // A second screen, had one opened, would be claimed too.
    if (FindFirst<Gift>()) {
        // The expectations above do not end the test, so it goes on and lets a second gift show in
        // the totals below.
        ASSERT_TRUE(runner->WaitIdle());
        ASSERT_NO_FATAL_FAILURE(Do(Kind::ClaimGift));
    }

    ASSERT_TRUE(StepUntilArrived(item));
    ASSERT_TRUE(runner->WaitIdle());
    EXPECT_EQ(User::data().money, 80) << "one gift's coins";
    EXPECT_EQ(User::data().gift_level, 3);
    EXPECT_EQ(User::data().gift_progress, 0);
    EXPECT_EQ(Stored(), WithGift(0, 3, 80).ToJson());
}

TEST_F(GiftTest, AnIconLandsOnItsWidgetInTheFrameWhoseStepReachesItAndNeverPassesIt) {
    // A 0.1 s frame carries the icon one unit.
    for (float offset : {0.95f, 1.0f, 1.05f, 1.9f}) {
        SCOPED_TRACE(offset);
        // Each pass begins at zero coins, so the 50 credited is not added to those of the pass
        // before.
        User::Reset();
        ASSERT_NO_FATAL_FAILURE(StartWith(WithGift(10)));
        MoneyUI* counter = FindFirst<MoneyUI>();
        const Ref<GiftItem> item(LaunchIcon(GiftType::Money));
        const Vec3 goal = counter->sceneObject().position();
        item->sceneObject().setPosition(goal + Vec3(offset, 0.0f, 0.0f));
        // The frames needed at one unit each: 0.95 and 1.0 take one, 1.05 and 1.9 take two. The
        // 1e-4 taken off keeps rounding from turning an exact unit into an extra frame.
        const int frames = static_cast<int>(std::ceil(offset - 1e-4f));
        for (int i = 1; i < frames; ++i) {
            Step(0.1f);
            ASSERT_TRUE(item);
            // Along x alone the rest is plain subtraction: 1.05 leaves 0.05 after the first frame,
            // so the last step is far longer than the way left.
            EXPECT_NEAR(item->sceneObject().position().x - goal.x, offset - static_cast<float>(i), 1e-4f);
        }
        Step(0.1f);
        EXPECT_FALSE(item) << "it lands on the widget instead of passing it";
        EXPECT_EQ(User::data().money, 50);
    }
}

TEST_F(GiftTest, AnIconFollowsAWidgetThatMoves) {
    ASSERT_NO_FATAL_FAILURE(StartWith(WithGift(10)));
    MoneyUI* counter = FindFirst<MoneyUI>();
    const Ref<GiftItem> item(LaunchIcon(GiftType::Money));
    StepFrames(3);
    ASSERT_TRUE(item);
    SceneObject& widget = counter->sceneObject();
    widget.setPosition(widget.position() + Vec3(-2.0f, -3.0f, 0.0f));
    const Vec3 moved = widget.position();
    // Measured to the widget's new place: the next frame has to bring the icon a full step nearer
    // to it, which a goal fixed at launch would not do.
    const float before = math::Distance(item->sceneObject().position(), moved);
    Step();
    EXPECT_NEAR(math::Distance(item->sceneObject().position(), moved), before - 10.0f * kFrame, 1e-4f);
    ASSERT_TRUE(StepUntilArrived(item));
    EXPECT_EQ(User::data().money, 50);
}

TEST_F(GiftTest, AnIconWhoseWidgetTheHudLacksCreditsItsRewardAtOnce) {
    RegisterLevel("Level_1", R"({
      "name": "No Boosters",
      "boosters": false,
      "sidings": [{"id": "A", "rails": 2, "railcars": ["blue"]}, {"id": "B", "rails": 2, "railcars": ["blue"]}]
    })");
    ASSERT_NO_FATAL_FAILURE(StartWith(WithGift(10, 1)));
    const Ref<GiftItem> item(LaunchIcon(GiftType::Rail));
    // The level has no boosters, so there is no rail button to fly to; the credit has to come in
    // the very next step.
    EXPECT_EQ(item->target(), nullptr);
    Step();
    EXPECT_FALSE(item);
    EXPECT_EQ(User::data().rail, 1) << "the reward is not lost";
    EXPECT_EQ(User::data().gift_progress, 0);
}

// A booster reward flies to its own button, which shows the new count.
struct BoosterCase {
    const char* name;
    GiftType type;
    // Points to the profile field that the reward raises, so that one test body serves all four
    // boosters.
    int32_t UserData::*count;
    bool (*IsWidget)(const RefreshableUI*);
};

template <class T>
bool Is(const RefreshableUI* widget) {
    // A null widget gives a null cast and so false, which makes a missing target fail the check
    // too.
    return dynamic_cast<const T*>(widget) != nullptr;
}

class GiftBoosterTest : public GiftTest, public testing::WithParamInterface<BoosterCase> {};

TEST_P(GiftBoosterTest, CreditsOneAndRefreshesItsButton) {
    const BoosterCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWith(WithGift(10, 1)));
    // The icon's own type decides the reward here, whatever gift number the profile holds.
    const Ref<GiftItem> item(LaunchIcon(c.type));
    ASSERT_TRUE(c.IsWidget(item->target()));
    // The check above has established the concrete button type, which this cast relies on.
    auto* widget = static_cast<SupportButton*>(item->target());
    ASSERT_NE(widget->m_Quantity.get(), nullptr);
    EXPECT_EQ(widget->m_Quantity->text(), "0");

    ASSERT_TRUE(StepUntilArrived(item));
    EXPECT_EQ(User::data().*c.count, 1);
    EXPECT_EQ(widget->m_Quantity->text(), "1");
    EXPECT_FALSE(widget->m_BuyUI->activeSelf()) << "owned now: no purchase badge";
    EXPECT_TRUE(widget->m_Animation->isPlaying());
    // Progress goes from 10 to 0, the gift number from 1 to 2, and one booster is added; comparing
    // the whole text also catches a change in another field.
    UserData saved = WithGift(0, 2);
    saved.*c.count = 1;
    EXPECT_EQ(Stored(), saved.ToJson());
    EXPECT_EQ(User::data().money, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, GiftBoosterTest,
    testing::Values(BoosterCase{"Undo", GiftType::Undo, &UserData::undo, &Is<SupportUndoButton>},
                    BoosterCase{"Rail", GiftType::Rail, &UserData::rail, &Is<SupportRailButton>},
                    BoosterCase{"Swap", GiftType::Swap, &UserData::swap, &Is<SupportSwapButton>},
                    BoosterCase{"Unlock", GiftType::Unlock, &UserData::unlock, &Is<SupportUnlockButton>}),
    [](const testing::TestParamInfo<BoosterCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace ym
