#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/yardmaster/StartupScene.h"

namespace ym {
namespace {

struct Result {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the game headless (offscreen video, dummy audio, ES 3.0) with `args`; the variables named in
// `unset` are removed from its environment instead.
Result RunGame(const std::vector<std::string>& args, const std::vector<std::string>& unset = {}) {
    // Under AddressSanitizer the game's leak check would report SDL's and Mesa's allocations, left in
    // driver modules unloaded before the report; the address checks stay on.
    std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" env";
    for (const std::string& name : unset)
        command.append(" -u ").append(name);
    for (const char* variable :
         {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "MESA_GLES_VERSION_OVERRIDE=3.0"}) {
        const std::string name = std::string(variable).substr(0, std::string(variable).find('='));
        if (std::find(unset.begin(), unset.end(), name) == unset.end())
            command += std::string(" ") + variable;
    }
    command.append(" ").append(Quote(YM_YARDMASTER_EXE));
    for (const std::string& a : args)
        command.append(" ").append(Quote(a));
    command += " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::filesystem::path TempPng(const std::string& stem) {
    return std::filesystem::path(testing::TempDir()) / (stem + "-" + std::to_string(getpid()) + ".png");
}

struct ScreenshotCase {
    const char* name;
    std::vector<std::string> args;
    int width;
    int height;
};

class YardmasterScreenshotTest : public testing::TestWithParam<ScreenshotCase> {};

TEST_P(YardmasterScreenshotTest, ShowsTheStartupSceneClearColourAtTheWindowSize) {
    const ScreenshotCase& c = GetParam();
    const std::filesystem::path png = TempPng(c.name);
    std::filesystem::remove(png);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--frames", "30", "--screenshot", png.string()});

    const Result run = RunGame(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no readable PNG at " << png;
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    const int expected[3] = {static_cast<int>(std::lround(kStartupBackground.x * 255.0f)),
                             static_cast<int>(std::lround(kStartupBackground.y * 255.0f)),
                             static_cast<int>(std::lround(kStartupBackground.z * 255.0f))};
    int wrong = 0;
    std::string first;
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = pixels + i * 3;
        bool same = true;
        for (int k = 0; k < 3; ++k)
            same = same && std::abs(p[k] - expected[k]) <= 1;
        if (!same && wrong++ == 0) {
            std::ostringstream text;
            text << "pixel (" << i % width << ", " << i / width << ") is " << int{p[0]} << " " << int{p[1]}
                 << " " << int{p[2]};
            first = text.str();
        }
    }
    stbi_image_free(pixels);
    EXPECT_EQ(wrong, 0) << first;
    std::filesystem::remove(png);
}

INSTANTIATE_TEST_SUITE_P(Sizes, YardmasterScreenshotTest,
                         testing::Values(ScreenshotCase{"default", {}, 450, 1000},
                                         ScreenshotCase{"sized", {"--size", "240x400"}, 240, 400}),
                         [](const auto& test) { return std::string(test.param.name); });

class YardmasterBadOptionTest : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(YardmasterBadOptionTest, ExitsWithCodeTwoAndAOneLineReasonBeforeTheUsage) {
    const Result run = RunGame(GetParam());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // The reason comes first and on one line, then the usage.
    const std::size_t firstLineEnd = run.output.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos) << run.output;
    EXPECT_EQ(run.output.rfind("yardmaster: ", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find("usage: yardmaster"), firstLineEnd + 1) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Options, YardmasterBadOptionTest,
    testing::Values(std::vector<std::string>{"--bogus"}, std::vector<std::string>{"stray"},
                    std::vector<std::string>{"--frames"}, std::vector<std::string>{"--frames", "0"},
                    std::vector<std::string>{"--frames", "ten"}, std::vector<std::string>{"--frames", "5x"},
                    std::vector<std::string>{"--size", "450"}, std::vector<std::string>{"--size", "0x100"},
                    std::vector<std::string>{"--size", "450x-3"}, std::vector<std::string>{"--screenshot"},
                    // A good option does not excuse a bad one after it.
                    std::vector<std::string>{"--frames", "3", "--sizes", "10x10"}));

TEST(YardmasterTest, HelpPrintsTheUsageAndExitsZero) {
    const Result run = RunGame({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.rfind("usage: yardmaster", 0), 0u) << run.output;
}

TEST(YardmasterTest, WithoutADisplayItSaysSoAndHowToRunIt) {
    // No X11, no Wayland, and no offscreen driver asked for: SDL would fall back to an invisible
    // window, which the game refuses.
    const Result run = RunGame({"--frames", "1"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("yardmaster: no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("xvfb-run -a"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace ym
