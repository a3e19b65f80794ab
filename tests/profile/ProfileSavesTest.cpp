// When the profile reaches the store: fares paid on the test yard, bursts of coins in one frame, and
// the host's application-pausing event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/Money.h"
#include "elements/Passenger.h"
#include "platform/core/Find.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "profile/FaresLevel.h"
#include "profile/User.h"
#include "support/RunnerFixture.h"

namespace ym {
namespace {

class ProfileSavesTest : public test::RunnerTest {
protected:
    MemoryKeyValueStore& store() { return static_cast<MemoryKeyValueStore&>(engine->store()); }

    void LoadFares() {
        std::string error;
        ASSERT_TRUE(runner->LoadLevel(test::FaresLevel::File().string(), error)) << error;
    }

    // The record that the last flush made durable.
    UserData Flushed() {
        UserData read;
        const auto& flushed = store().flushed();
        auto it = flushed.find(User::kKey);
        EXPECT_TRUE(it != flushed.end()) << "nothing was flushed under " << User::kKey;
        if (it != flushed.end()) {
            EXPECT_TRUE(UserData::FromJson(it->second, read)) << it->second;
        }
        return read;
    }
};

// The kill test relies on this yard: if its moves stopped boarding passengers, it would check nothing.
TEST_F(ProfileSavesTest, TheFaresYardBoardsEveryPassengerAndItsCoinsReachTheStoreOnEveryReplay) {
    LoadFares();
    EXPECT_EQ(store().flushCount(), 1) << "loading the level reads the profile and writes the fresh one";
    for (int play = 1; play <= 3; ++play) {
        SCOPED_TRACE(play);
        if (play > 1) LoadFares();
        std::string error;
        ASSERT_TRUE(runner->Run(test::FaresLevel::Moves(), error)) << error;
        const auto passengers = FindAll<Passenger>();
        ASSERT_EQ(static_cast<int>(passengers.size()), test::FaresLevel::kPassengers);
        for (Passenger* passenger : passengers) EXPECT_EQ(passenger->state(), Passenger::State::Rest);
        const int expected = play * test::FaresLevel::kPassengers * Money::kFare;
        EXPECT_EQ(User::data().money, expected) << "the money adds up across plays";
        EXPECT_EQ(Flushed().money, expected);
        EXPECT_FALSE(User::hasUnsavedChanges());
    }
}

// Coins are sent off in groups, each group from one spot in one frame, so each group lands in one
// frame; `flyAt` is the frame (counted from the first) at which a group starts.
struct CoinGroup {
    int coins;
    int flyAt;
};
struct BurstCase {
    const char* name;
    std::vector<CoinGroup> groups;
};

TEST_F(ProfileSavesTest, EveryFrameInWhichCoinsLandWritesTheRecordOnceWithAllOfThem) {
    const BurstCase cases[] = {
        {"one coin", {{1, 0}}},
        {"three coins together", {{3, 0}}},
        {"eight coins together", {{8, 0}}},
        {"two bursts", {{3, 0}, {5, 12}}},
    };
    LoadFares();
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Ref<Money>>> groups(c.groups.size());
        for (std::size_t g = 0; g < c.groups.size(); ++g)
            for (int i = 0; i < c.groups[g].coins; ++i) {
                SceneObject* coin = SceneObject::Create("Test coin");
                coin->setPosition(Vec3(0.0f, 2.0f, 0.0f));
                groups[g].emplace_back(coin->AddComponent<Money>());
            }
        auto allLanded = [&] {
            for (const auto& group : groups)
                for (const Ref<Money>& coin : group)
                    if (coin) return false;
            return true;
        };

        int coins = 0;
        for (const CoinGroup& group : c.groups) coins += group.coins;
        const int moneyBefore = User::data().money;
        int landingFrames = 0;
        for (int frame = 0; frame < 600 && !allLanded(); ++frame) {
            for (std::size_t g = 0; g < c.groups.size(); ++g)
                if (c.groups[g].flyAt == frame)
                    for (const Ref<Money>& coin : groups[g]) coin->Fly();
            const int money = User::data().money;
            const int flushes = store().flushCount();
            Step();
            if (User::data().money == money) {
                EXPECT_EQ(store().flushCount(), flushes) << "a frame without coins writes nothing";
                continue;
            }
            ++landingFrames;
            EXPECT_EQ(store().flushCount() - flushes, 1) << "coins landing in one frame write once";
            EXPECT_EQ(Flushed().money, User::data().money) << "the one write holds every coin of the frame";
        }
        ASSERT_TRUE(allLanded());
        EXPECT_EQ(landingFrames, static_cast<int>(c.groups.size()));
        EXPECT_EQ(User::data().money - moneyBefore, coins * Money::kFare);
        EXPECT_FALSE(User::hasUnsavedChanges());
    }
}

TEST_F(ProfileSavesTest, PausingBeforeTheProfileIsReadWritesNothing) {
    engine->applicationPausing.Invoke();
    EXPECT_EQ(store().flushCount(), 0);
    EXPECT_FALSE(store().HasKey(User::kKey)) << "pausing must not create a profile";
}

TEST_F(ProfileSavesTest, PausingWritesAnUnsavedChangeOnceAndNothingWhenAllIsSaved) {
    LoadFares();
    const int afterLoad = store().flushCount();
    engine->applicationPausing.Invoke();
    EXPECT_EQ(store().flushCount(), afterLoad) << "nothing changed since the profile was written";

    // A fare that landed during a frame was written at its end: pausing has nothing left to do.
    std::string error;
    ASSERT_TRUE(runner->Run(test::FaresLevel::Moves(), error)) << error;
    const int afterPlay = store().flushCount();
    ASSERT_GT(afterPlay, afterLoad);
    engine->applicationPausing.Invoke();
    EXPECT_EQ(store().flushCount(), afterPlay);

    // A change noted after the last frame ended, as the host pauses before the next one.
    User::data().money += Money::kFare;
    User::MarkChanged();
    engine->applicationPausing.Invoke();
    EXPECT_EQ(store().flushCount(), afterPlay + 1);
    EXPECT_EQ(Flushed(), User::data());
    EXPECT_FALSE(User::hasUnsavedChanges());
    engine->applicationPausing.Invoke();
    EXPECT_EQ(store().flushCount(), afterPlay + 1) << "a second pause finds nothing unsaved";
}

}  // namespace
}  // namespace ym
