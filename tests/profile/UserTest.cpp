/*
 * Exercises the player profile that is kept as JSON under the "USER" key of an in-memory store:
 * loading, defaults, gift rules, purchases and saving. The profile is static state behind User,
 * loaded by the first User::data() call and kept until User::Reset(), so a test has to fill the
 * store before that call. User::data() hands out a mutable reference; writing through it changes
 * the live profile only, and Stored() shows what a save has flushed. A store that swaps in another
 * record during a flush checks that the game then continues with that record.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/MemoryKeyValueStore.h"
#include "profile/User.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

class UserTest : public test::EngineTest {
protected:
    // The cast is unchecked: it holds only while the engine's store is a MemoryKeyValueStore or
    // derives from it, as RecoveringStore does.
    MemoryKeyValueStore& store() { return static_cast<MemoryKeyValueStore&>(engine->store()); }
    std::string Stored() { return store().flushed().count("USER") ? store().flushed().at("USER") : ""; }
};

TEST_F(UserTest, FirstStartWithAnEmptyStoreWritesTheExactRecord) {
    EXPECT_EQ(User::data().level, 1);
    // Comparing the whole text pins member names, their order and the defaults; gift_level starts
    // at 1, not 0.
    EXPECT_EQ(
        Stored(),
        R"({"level":1,"money":0,"gift_progress":0,"gift_level":1,"undo":0,"rail":0,"swap":0,"unlock":0})");
    EXPECT_EQ(store().flushCount(), 1);
}

TEST_F(UserTest, AStoredRecordIsReadBackAndMissingMembersTakeTheirDefaults) {
    store().SetString(
        "USER",
        R"({"level":12,"money":345,"gift_progress":4,"gift_level":3,"undo":1,"rail":2,"swap":3,"unlock":4})");
    EXPECT_EQ(User::data(), (UserData{12, 345, 4, 3, 1, 2, 3, 4}));
    // Dropping the loaded profile makes the next data() read the store again; otherwise the second
    // record would go unnoticed.
    User::Reset();
    store().SetString("USER", R"({"level":7,"money":20})");
    EXPECT_EQ(User::data(), (UserData{7, 20, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(store().flushCount(), 0) << "a readable record is not written back";
}

TEST_F(UserTest, AnUnreadableEntryIsKeptAsideAndAFreshProfileStarts) {
    // Four ways to fail: broken JSON, valid JSON that is not an object, a member of the wrong
    // type, and a number above the 32-bit maximum of 2147483647.
    const char* cases[] = {"{not json", R"([1,2,3])", R"({"level":"five"})", R"({"level":99999999999})"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        User::Reset();
        // Emptied for each case, so the warning found below cannot be left over from the previous
        // one.
        engine->log().Clear();
        store().SetString("USER", text);
        EXPECT_EQ(User::data(), UserData{});
        EXPECT_EQ(store().flushed().at(User::kUnreadableKey), text) << "the old text survives the fresh save";
        EXPECT_EQ(Stored(), UserData{}.ToJson());
        ASSERT_FALSE(engine->log().lines().empty());
        EXPECT_EQ(engine->log().lines().back().level, LogSink::Level::Warning);
    }
}

TEST_F(UserTest, GiftProgressStopsAtTen) {
    // Loading an empty store flushes once; doing it here keeps that flush out of the count.
    User::data();
    const int before = store().flushCount();
    for (int i = 0; i < 11; ++i) User::IncreaseGiftProcess();
    EXPECT_EQ(User::data().gift_progress, 10);
    // Eleven calls give ten flushes: each step from 0 to 10 saves, and the call at the cap writes
    // nothing.
    EXPECT_EQ(store().flushCount() - before, 10);
}

TEST_F(UserTest, GiftChoiceByLevelAndGiftNumber) {
    struct Case {
        int level;
        int giftLevel;
        std::set<GiftType> expected;
    };
    // Even gift numbers give money at both levels tried. Levels 26 and 27 lie on either side of
    // the point where Unlock joins the odd gifts. In C++ -1 % 2 is -1, so a comparison with 1 does
    // not take it as odd.
    const Case cases[] = {
        {5, 2, {GiftType::Money}},
        {40, 4, {GiftType::Money}},
        {26, 1, {GiftType::Undo, GiftType::Rail}},
        {27, 1, {GiftType::Undo, GiftType::Rail, GiftType::Unlock}},
        {60, 7, {GiftType::Undo, GiftType::Rail, GiftType::Unlock}},
        {3, -1, {GiftType::Money}},  // a negative count is not odd in the rule's sense
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        User::data().level = c.level;
        User::data().gift_level = c.giftLevel;
        std::set<GiftType> seen;
        // Enough draws that a gift with a fair share of the chance practically must turn up;
        // comparing sets then catches both a missing gift and an unexpected one.
        for (int i = 0; i < 300; ++i) seen.insert(User::RandomGiftByLevel());
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(UserTest, ClaimingMoneyCreditsFiftyAndStartsTheNextGift) {
    User::data().money = 30;
    User::data().gift_progress = 10;
    User::data().gift_level = 2;
    User::ClaimGift(GiftType::Money);
    EXPECT_EQ(User::data().money, 80);
    EXPECT_EQ(User::data().gift_progress, 0);
    EXPECT_EQ(User::data().gift_level, 3);
    // The fields above were set without saving, so this match shows that ClaimGift saves by
    // itself.
    EXPECT_EQ(Stored(), User::data().ToJson());
}

TEST_F(UserTest, ClaimingABoosterCreditsThatBooster) {
    const std::pair<GiftType, int32_t UserData::*> cases[] = {
        {GiftType::Undo, &UserData::undo},
        {GiftType::Rail, &UserData::rail},
        {GiftType::Swap, &UserData::swap},
        {GiftType::Unlock, &UserData::unlock},
    };
    for (auto [gift, field] : cases) {
        const int before = User::data().*field;
        User::ClaimGift(gift);
        EXPECT_EQ(User::data().*field, before + 1);
    }
}

TEST(UserDataTest, AGainStopsAtTheLargestValueInsteadOfWrappingRound) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    constexpr int32_t bottom = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t field, gain, expected;
    };
    // Only the upper end is capped: top - 10 plus 50 stops at top, while negative values add up
    // normally, as in -3 + 1 = -2.
    const Case cases[] = {{0, 1, 1},           {top - 1, 1, top},         {top, 1, top},
                          {top - 10, 50, top}, {bottom, 50, bottom + 50}, {-3, 1, -2},
                          {top, 0, top}};
    for (const Case& c : cases) {
        int32_t field = c.field;
        UserData::AddCapped(field, c.gain);
        EXPECT_EQ(field, c.expected) << c.field << " + " << c.gain;
    }
}

// A stored profile may hold any 32-bit value: it is kept as it is, and a gift on top of the largest
// leaves the largest, saved as such, not a negative count.
TEST_F(UserTest, AGiftOnTopOfTheLargestStoredValueKeepsTheLargest) {
    const std::string top = std::to_string(std::numeric_limits<int32_t>::max());
    store().SetString("USER", "{\"level\":3,\"money\":" + top +
                                  ",\"gift_progress\":10,\"gift_level\":" + top + ",\"undo\":" + top +
                                  ",\"rail\":" + top + ",\"swap\":" + top + ",\"unlock\":" + top + "}");
    // A copy, not a reference, so the claims below leave it unchanged for the comparison.
    const UserData stored = User::data();
    EXPECT_EQ(stored.money, std::numeric_limits<int32_t>::max());
    for (GiftType gift : {GiftType::Money, GiftType::Undo, GiftType::Rail, GiftType::Swap, GiftType::Unlock})
        User::ClaimGift(gift);
    UserData expected = stored;
    // Each claim resets the progress; gift_level, money and the boosters are already at the
    // largest value and stay there.
    expected.gift_progress = 0;
    EXPECT_EQ(User::data(), expected);
    EXPECT_EQ(Stored(), expected.ToJson());
}

// A store that, at a flush, gets the stored profile back in place of the one just set (as a file
// store does once a file it could not read at the start can be read).
class RecoveringStore : public MemoryKeyValueStore {
public:
    bool Flush() override {
        if (recovered.empty()) return MemoryKeyValueStore::Flush();
        SetString("USER", recovered);
        // Cleared so the swap happens once; later flushes keep what was set.
        recovered.clear();
        return MemoryKeyValueStore::Flush();
    }
    std::string recovered;
};

TEST_F(UserTest, AProfileTheStoreGetsBackAtASaveIsTheOneTheGamePlaysOn) {
    auto owned = std::make_unique<RecoveringStore>();
    // Taken before the move, which leaves owned null; the engine holds the store from then on.
    RecoveringStore* store = owned.get();
    engine->SetStore(std::move(owned));
    User::Reset();
    EXPECT_EQ(User::data(), UserData{}) << "nothing could be read: a fresh profile";
    // Set only after the first load, because the fresh profile's own save would already have used
    // it up.
    store->recovered = UserData{9, 4200, 3, 5, 1, 2, 0, 1}.ToJson();
    User::data().money = 10;
    User::Save();
    EXPECT_EQ(User::data(), (UserData{9, 4200, 3, 5, 1, 2, 0, 1}));
}

// The widgets (the coin counter, the booster counts) hear of every field the profile got back that
// differs from the one saved, and read the value got back; the fields alike are not raised.
TEST_F(UserTest, AProfileTheStoreGetsBackAtASaveIsRaisedFieldByField) {
    auto owned = std::make_unique<RecoveringStore>();
    RecoveringStore* store = owned.get();
    engine->SetStore(std::move(owned));
    User::Reset();
    User::data() = UserData{2, 10, 3, 1, 0, 5, 7, 0};
    store->recovered = UserData{9, 4200, 3, 5, 1, 2, 7, 6}.ToJson();
    std::vector<std::pair<UserData::Field, int32_t>> raised;
    // Reading the value inside the callback shows that the profile is replaced before its changes
    // are raised.
    User::changed().Add([&](UserData::Field f) { raised.emplace_back(f, User::data().value(f)); });
    User::Save();
    using F = UserData::Field;
    // gift_progress (3) and swap (7) are equal in both records, so neither appears.
    EXPECT_EQ(raised, (std::vector<std::pair<F, int32_t>>{{F::level, 9},
                                                          {F::money, 4200},
                                                          {F::gift_level, 5},
                                                          {F::undo, 1},
                                                          {F::rail, 2},
                                                          {F::unlock, 6}}));
    raised.clear();
    User::Save();
    EXPECT_TRUE(raised.empty()) << "a save the store keeps as it is changes nothing";
}

TEST_F(UserTest, BuyingTakesOneHundredAndDoesNotSave) {
    User::data().money = 99;
    EXPECT_FALSE(User::BuyItem());
    EXPECT_EQ(User::data().money, 99);
    User::data().money = 100;
    // Puts 100 in the flushed record, so the last check can tell that BuyItem left it alone while
    // the live money fell to 0.
    User::Save();
    EXPECT_TRUE(User::BuyItem());
    EXPECT_EQ(User::data().money, 0);
    EXPECT_NE(Stored().find("\"money\":100"), std::string::npos) << "the caller saves after granting";
}

}  // namespace
}  // namespace ym
