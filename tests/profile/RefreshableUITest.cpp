/*
 * Widgets that each show one profile field record the name of their scene object on every refresh,
 * so a test can compare both who was refreshed and in what order. The User rules announce a
 * changed field, the active widgets showing it refresh, and the names collect in one global list.
 * That list outlives a test, so it is emptied in SetUp and again before each measured change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "profile/RefreshableUI.h"
#include "profile/User.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

std::vector<std::string> g_Refreshes;

// A widget the profile knows nothing of: it only says which field it shows.
class Shown : public RefreshableUI {
public:
    UserData::Field field = UserData::Field::money;
    bool Shows(UserData::Field f) const override { return f == field; }
    void Refresh() override { g_Refreshes.push_back(sceneObject().name()); }
};

class RefreshableUITest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Refreshes.clear();
    }
    static Shown* Make(const std::string& name, UserData::Field field) {
        auto* widget = SceneObject::Create(name)->AddComponent<Shown>();
        widget->field = field;
        return widget;
    }
};

// Creation order holds among the widgets of one field. Across fields the order of the changes
// decides: claiming Undo refreshes "undo" before "gift", although "gift" was made first.
TEST_F(RefreshableUITest, TheRulesRefreshTheActiveWidgetsThatShowWhatTheyChangedInCreationOrder) {
    Make("coins", UserData::Field::money);
    Make("gift", UserData::Field::gift_progress);
    Make("undo", UserData::Field::undo);
    Make("more coins", UserData::Field::money);
    Make("hidden coins", UserData::Field::money)->sceneObject().SetActive(false);
    User::data().money = 100;

    // The cases share one profile and must run in this order: the first purchase takes the money
    // from 100 to 0, which is why the second fails and refreshes nothing.
    const struct {
        const char* what;
        void (*rule)();
        std::vector<std::string> refreshed;
    } cases[] = {
        {"a purchase", [] { User::BuyItem(); }, {"coins", "more coins"}},
        {"a failed purchase", [] { User::BuyItem(); }, {}},
        {"a train's gift step", [] { User::IncreaseGiftProcess(); }, {"gift"}},
        {"a claimed booster", [] { User::ClaimGift(GiftType::Undo); }, {"undo", "gift"}},
        {"claimed coins", [] { User::ClaimGift(GiftType::Money); }, {"coins", "more coins", "gift"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_Refreshes.clear();
        c.rule();
        EXPECT_EQ(g_Refreshes, c.refreshed);
    }
}

TEST_F(RefreshableUITest, ADestroyedWidgetHearsNoMoreAndTheFirstActiveOneShowingAFieldIsFound) {
    Shown* hidden = Make("hidden", UserData::Field::money);
    hidden->sceneObject().SetActive(false);
    Shown* first = Make("first", UserData::Field::money);
    Make("second", UserData::Field::money);
    // "hidden" was created earlier but is inactive, so the search passes over it. No widget shows
    // rail, which gives null.
    EXPECT_EQ(RefreshableUI::FindFirstShowing(UserData::Field::money), first);
    EXPECT_EQ(RefreshableUI::FindFirstShowing(UserData::Field::rail), nullptr);

    Destroy(&first->sceneObject());
    Step();
    g_Refreshes.clear();
    User::changed().Invoke(UserData::Field::money);
    EXPECT_EQ(g_Refreshes, (std::vector<std::string>{"second"}));
}

}  // namespace
}  // namespace ym
