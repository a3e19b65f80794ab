#include "platform/services/Random.h"

#include <gtest/gtest.h>

namespace ym {
namespace {

// With this seed the first draw is the largest Value() gives, 1 - 2^-24.
constexpr uint64_t kLargestFirstDraw = 3138459;
constexpr float kLargestValue = 1.0f - 1.0f / 16777216.0f;

TEST(RandomSourceTest, AFloatRangeNeverGivesItsMaximumEvenFromTheLargestDraw) {
    ASSERT_EQ(RandomSource(kLargestFirstDraw).Value(), kLargestValue);
    struct Case {
        float min, max;
    };
    // min + (max - min) * (1 - 2^-24) rounds up to max for some ranges.
    for (const Case c : {Case{1.0f, 2.0f}, Case{-1.0f, 1.0f}, Case{0.0f, 6.2831853f}, Case{100.0f, 101.0f},
                         Case{-3.0f, -2.0f}}) {
        RandomSource random(kLargestFirstDraw);
        const float r = random.Range(c.min, c.max);
        EXPECT_LT(r, c.max) << c.min << ".." << c.max;
        EXPECT_GE(r, c.min) << c.min << ".." << c.max;
    }
    RandomSource random(kLargestFirstDraw);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f) << "an empty range gives its minimum";
}

}  // namespace
}  // namespace ym
