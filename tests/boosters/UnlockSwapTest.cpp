// The unlock booster opening one lock at once, and the swap booster that is only spent.
#include <gtest/gtest.h>

#include "boosters/SupportUnlockButton.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "profile/User.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

class UnlockSwapTest : public test::ElementTest {
protected:
    // The flag is read from the Button component itself, so it shows the last refresh and can lag
    // behind the number of unlocks left.
    bool UnlockInteractable() const {
        return FindFirst<SupportUnlockButton>()->GetComponent<Button>()->interactable();
    }
};

TEST_F(UnlockSwapTest, EachUnlockOpensOneLockAtOnceAndTheLastKeyTurnsTheButtonOffAFrameLater) {
    // The stock is set before the yard loads, so that the button's starting state already depends
    // on it.
    User::data().unlock = 2;
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "locomotive": false, "railcars": [{"color": "blue", "lock": "red"}, "blue"]},
        {"id": "B", "rails": 2, "locomotive": false, "railcars": [{"color": "green", "lock": "yellow"}]},
        {"id": "C", "rails": 1, "locomotive": false, "railcars": [{"color": "green", "key": "red"}]},
        {"id": "D", "rails": 1, "locomotive": false, "railcars": [{"color": "blue", "key": "yellow"}]}]})");
    EXPECT_TRUE(UnlockInteractable());
    // Each use pairs a lock with the one key of its colour, which rides on a railcar in another
    // siding: A0's red lock goes with C0's key, B0's yellow lock with D0's.
    struct Use {
        const char* locked;
        const char* keyCarrier;
        const char* siding;
        // A holds two blue railcars, so once A0 is unlocked a tap takes both; B holds a single
        // green one.
        std::size_t selectable;  // railcars a tap on the siding then picks up
    };
    const Use uses[] = {{"Railcar A0", "Railcar C0", "A", 2}, {"Railcar B0", "Railcar D0", "B", 1}};
    int left = 2;
    for (const Use& use : uses) {
        SCOPED_TRACE(use.locked);
        Railcar* railcar = Car(use.locked);
        // Refs are held because the booster destroys both the lock and its key: a Ref then tests
        // false, where a raw pointer would dangle.
        Ref<RailcarLock> lock = railcar->railcarLock();
        Ref<RailcarKey> key = Car(use.keyCarrier)->railcarKey();
        ASSERT_TRUE(lock && key);

        Booster("unlock");
        --left;
        EXPECT_EQ(railcar->railcarLock(), nullptr);
        EXPECT_EQ(Played(use.locked, "Railcar unlock effect"), 1);
        EXPECT_FALSE(lock);
        EXPECT_FALSE(key);
        EXPECT_EQ(User::data().unlock, left);
        EXPECT_EQ(Stored().unlock, left);
        EXPECT_TRUE(UnlockInteractable()) << "refreshed only one frame later";
        Step();
        // Of the 2 unlocks, the first use leaves 1 and the button stays on; the second leaves 0
        // and it goes off.
        EXPECT_EQ(UnlockInteractable(), left == 1) << "off once no key is left";

        ASSERT_TRUE(WaitIdle());
        Tap(use.siding);
        EXPECT_EQ(RailBranch::selectedRailCars().size(), use.selectable) << "the railcar is free";
        // The selection is static and outlives this pass of the loop. Left in place, it would turn
        // the next siding tap into the target of a send.
        RailBranch::DeselectRailcars();
    }
}

TEST_F(UnlockSwapTest, WithoutKeysTheUnlockButtonIsOffFromTheStartAndSpendsNothing) {
    // One unlock is in stock, so an empty stock is not what turns the button off: the yard has a
    // red lock but no key.
    User::data().unlock = 1;
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 2, "locomotive": false, "railcars": [{"color": "blue", "lock": "red"}]},
        {"id": "B", "rails": 2, "locomotive": false, "railcars": []}]})");
    EXPECT_FALSE(UnlockInteractable());
    Booster("unlock");
    Step();
    EXPECT_EQ(User::data().unlock, 1);
    EXPECT_NE(Car("Railcar A0")->railcarLock(), nullptr);
}

TEST_F(UnlockSwapTest, ASwapIsSpentAndChangesNothingElse) {
    User::data().swap = 2;
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "locomotive": false, "railcars": ["red", "blue"]},
        {"id": "B", "rails": 3, "locomotive": false, "railcars": ["blue"]},
        {"id": "C", "rails": 3, "locomotive": false, "railcars": ["red"]}]})");
    // A finished move and then a pending selection are set up first, so a swap that touched the
    // history or the selection would show.
    Tap("B");
    Tap("A");
    ASSERT_TRUE(WaitIdle());
    Tap("C");
    const auto a = Cars("A");
    const auto b = Cars("B");
    const auto c = Cars("C");
    const auto history = RailBranch::railCarHistory();
    const auto selection = RailBranch::selectedRailCars();
    ASSERT_EQ(selection.size(), 1u);
    std::vector<Vec3> places;
    for (Railcar* r : FindAll<Railcar>()) places.push_back(r->sceneObject().position());

    Booster("swap");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(User::data().swap, 1);
    EXPECT_EQ(Stored().swap, 1);
    EXPECT_EQ(Cars("A"), a);
    EXPECT_EQ(Cars("B"), b);
    EXPECT_EQ(Cars("C"), c);
    EXPECT_EQ(RailBranch::railCarHistory(), history);
    EXPECT_EQ(RailBranch::selectedRailCars(), selection);
    std::size_t i = 0;
    for (Railcar* r : FindAll<Railcar>()) EXPECT_EQ(r->sceneObject().position(), places[i++]);
}

}  // namespace
}  // namespace ym
