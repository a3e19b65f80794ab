#include "platform/sdl/FpsCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace ym {
namespace {

struct FpsCase {
    const char* name;
    std::vector<double> frames;  // seconds each frame is shown at
    int expected;
    int changes;  // how many ticks reported a new value
};

class FpsCounterTest : public testing::TestWithParam<FpsCase> {};

TEST_P(FpsCounterTest, CountsFramesOverWindowsOfAFifthOfASecond) {
    FpsCounter counter;
    int changes = 0;
    for (double t : GetParam().frames) changes += counter.Tick(t) ? 1 : 0;
    EXPECT_EQ(counter.fps(), GetParam().expected);
    EXPECT_EQ(changes, GetParam().changes);
}

std::vector<double> Steady(double fps, double seconds, double start = 10.0) {
    std::vector<double> times;
    for (double t = start; t <= start + seconds + 1e-9; t += 1.0 / fps) times.push_back(t);
    return times;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FpsCounterTest,
    testing::Values(FpsCase{"NothingBeforeTheFirstWindow", Steady(60, 0.15), 0, 0},
                    FpsCase{"SixtyAFrameEverySixtieth", Steady(60, 1.0), 60, 1},
                    FpsCase{"ThirtyAFrameEveryThirtieth", Steady(30, 1.0), 30, 1},
                    // One long frame of half a second: its window reads two frames per second.
                    FpsCase{"AStallShows", {0.0, 0.5}, 2, 1},
                    FpsCase{"ClockGoingBackStartsAgain", {5.0, 5.1, 1.0, 1.25}, 4, 1}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ym
