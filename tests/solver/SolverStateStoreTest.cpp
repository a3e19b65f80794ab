#include "solver/SolverStateStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace ym {
namespace {

// A state of `bytes` bytes made from a number, so that different numbers make different states;
// `salt` changes only the last byte, to make neighbours that differ in one place.
std::vector<uint8_t> State(int bytes, uint32_t number, uint8_t salt = 0) {
    std::vector<uint8_t> state(static_cast<std::size_t>(bytes), 0);
    std::memcpy(state.data(), &number, sizeof number);
    state.back() ^= salt;
    return state;
}

class SolverStateStoreTest : public ::testing::TestWithParam<int> {};

TEST_P(SolverStateStoreTest, StatesAreNumberedInTheOrderTheyCameAndFoundAgain) {
    const int bytes = GetParam();
    SolverStateStore store(bytes);
    bool added = false;
    for (uint32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(store.Insert(State(bytes, n).data(), added), n);
        EXPECT_TRUE(added);
    }
    // A state that differs from a stored one in its last byte only is a state of its own.
    EXPECT_EQ(store.Insert(State(bytes, 2, 0x80).data(), added), 5u);
    EXPECT_TRUE(added);
    EXPECT_EQ(store.Insert(State(bytes, 3).data(), added), 3u) << "a state met again keeps its number";
    EXPECT_FALSE(added);
    EXPECT_EQ(store.size(), 6u);
    EXPECT_EQ(store.Find(State(bytes, 4).data()), 4u);
    EXPECT_EQ(store.Find(State(bytes, 9).data()), SolverStateStore::kNone);
    EXPECT_EQ(std::memcmp(store.Get(5), State(bytes, 2, 0x80).data(), static_cast<std::size_t>(bytes)), 0);
}

TEST_P(SolverStateStoreTest, ManyStatesStayWhereTheyWereStoredWhileTheTableGrows) {
    const int bytes = GetParam();
    SolverStateStore store(bytes);
    bool added = false;
    store.Insert(State(bytes, 0).data(), added);
    const uint8_t* first = store.Get(0);
    // More than one arena chunk (65536 states) and many doublings of the table.
    constexpr uint32_t kCount = 150000;
    for (uint32_t n = 1; n < kCount; ++n) ASSERT_EQ(store.Insert(State(bytes, n).data(), added), n);
    EXPECT_EQ(store.size(), kCount);
    EXPECT_EQ(store.Get(0), first) << "a stored state never moves";
    for (uint32_t n = 0; n < kCount; n += 997) {
        ASSERT_EQ(store.Find(State(bytes, n).data()), n);
        ASSERT_EQ(std::memcmp(store.Get(n), State(bytes, n).data(), static_cast<std::size_t>(bytes)), 0);
    }
    EXPECT_EQ(store.Find(State(bytes, kCount).data()), SolverStateStore::kNone);
    // The arena holds every state and the table at least two slots per state.
    EXPECT_GE(store.bytes(), static_cast<std::size_t>(kCount) * static_cast<std::size_t>(bytes + 16));
    EXPECT_GE(store.peakBytes(), store.bytes());
}

INSTANTIATE_TEST_SUITE_P(StateSizes, SolverStateStoreTest, ::testing::Values(8, 24),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::to_string(p.param) + "Bytes";
                         });

}  // namespace
}  // namespace ym
