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

#include <fstream>
#include <set>

#include "art/YardArt.h"
#include "common/ElementColor.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "railcar/Railcar.h"
#include "runner/Script.h"
#include "runner/ScriptRunner.h"
#include "screens/ScreenPrefabs.h"
#include "support/TempFiles.h"
#include "yard/GameSetup.h"

namespace ym {
namespace {

struct Result {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the game headless (offscreen video, dummy audio, ES 3.0) with `args`; the variables named in
// `unset` are removed from its environment instead.
Result RunGame(const std::vector<std::string>& args, const std::vector<std::string>& unset = {}) {
    // Under AddressSanitizer the game's leak check would report SDL's and Mesa's allocations, left in
    // driver modules unloaded before the report; the address checks stay on.
    std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" env";
    for (const std::string& name : unset) command.append(" -u ").append(name);
    // The player's data folder goes to a temporary place: tests never touch a real profile.
    command += " XDG_DATA_HOME=" + Quote(test::TempPath("yardmaster-data").string());
    for (const char* variable :
         {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "MESA_GLES_VERSION_OVERRIDE=3.0"}) {
        const std::string name = std::string(variable).substr(0, std::string(variable).find('='));
        if (std::find(unset.begin(), unset.end(), name) == unset.end())
            command += std::string(" ") + variable;
    }
    command.append(" ").append(Quote(YM_YARDMASTER_EXE));
    for (const std::string& a : args) command.append(" ").append(Quote(a));
    command += " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::filesystem::path TempPng(const std::string& stem) {
    return test::TempPath(stem + ".png");
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // The pixel at screen point (x, y), y up from the bottom as the engine counts it.
    Vec3 At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, width - 1);
        const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
        const unsigned char* p = &rgb[static_cast<std::size_t>((py * width + px) * 3)];
        return Vec3(p[0], p[1], p[2]) / 255.0f;
    }
};

bool LoadPng(const std::filesystem::path& file, Image& image) {
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 3);
    if (!pixels) return false;
    image.rgb.assign(pixels, pixels + image.width * image.height * 3);
    stbi_image_free(pixels);
    return true;
}

constexpr const char* kScript = R"([{"tap": "A"}, {"tap": "D"}, {"waitIdle": true}])";

// The game in its window plays a short script on a sample level; the picture must show the yard,
// with each railcar where the same script leaves it when the level is played headless.
TEST(YardmasterScreenshotTest, ShowsTheYardWithTheRailcarsWhereTheScriptLeftThem) {
    const std::filesystem::path png = TempPng("yard");
    const std::filesystem::path script = test::TempPath("yardmaster-script.json");
    std::ofstream(script) << kScript;
    std::filesystem::remove(png);
    // The picture is the frame on which the script ends; the frame count only bounds a run that hangs.
    const Result run = RunGame({"--level", "7", "--script", script.string(), "--size", "450x1000", "--frames",
                                "600", "--quit-after-script", "--screenshot", png.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Image image;
    ASSERT_TRUE(LoadPng(png, image)) << "no readable PNG at " << png;
    ASSERT_EQ(image.width, 450);
    ASSERT_EQ(image.height, 1000);

    // Not blank: the picture holds many colours.
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3 * 7)
        colours.insert(image.rgb[i] >> 4 << 8 | image.rgb[i + 1] >> 4 << 4 | image.rgb[i + 2] >> 4);
    EXPECT_GT(colours.size(), 40u);

    // The same level and script headless, on a screen of the same size.
    EngineOptions options;
    options.screenWidth = 450;
    options.screenHeight = 1000;
    Engine engine(options);
    engine.log().setEcho(false);
    GameSetup::Install(engine);
    ScriptRunner runner(engine, {});
    std::string error;
    ASSERT_TRUE(runner.LoadLevel("7", error)) << error;
    const auto actions = ParseScript(kScript, "script", error);
    ASSERT_TRUE(actions) << error;
    ASSERT_TRUE(runner.Run(*actions, error)) << error;
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vec3 ground = Vec3(YardArt::Get().Ground()->color());
    int checked = 0;
    for (Railcar* railcar : FindAll<Railcar>()) {
        // A corner of the railcar's roof, clear of the symbol in its middle.
        const Vec3 screen =
            camera->WorldToScreenPoint(railcar->sceneObject().position() + Vec3(0.45f, 0.9f, 0.5f));
        const Vec3 seen = image.At(screen.x, screen.y);
        const Vec3 own = Vec3(ElementColorRgba(railcar->railcarColor()));
        EXPECT_LT(glm::distance(seen, own), glm::distance(seen, ground))
            << railcar->sceneObject().name() << " at (" << screen.x << ", " << screen.y << ") shows "
            << seen.x << " " << seen.y << " " << seen.z;
        ++checked;
    }
    EXPECT_EQ(checked, 9);
    std::filesystem::remove(png);
}

// The game starts dark, in the colour the scene shield covers the view with, and the first level
// fades in from it: no frame of another colour comes first.
TEST(YardmasterScreenshotTest, TheStartIsDarkUntilTheLevelFadesIn) {
    const Vec3 dark = Vec3(ScreenPrefabs::kBackgroundColor);
    for (const char* frames : {"1", "4", "12", "60"}) {
        SCOPED_TRACE(std::string("frame ") + frames);
        const std::filesystem::path png = TempPng(std::string("start-") + frames);
        const Result run = RunGame({"--level", "1", "--size", "120x260", "--dt", "0.0166667", "--frames",
                                    frames, "--screenshot", png.string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Image image;
        ASSERT_TRUE(LoadPng(png, image));
        float farthest = 0.0f;
        for (int y = 5; y < image.height; y += 20)
            for (int x = 5; x < image.width; x += 20)
                farthest = std::max(
                    farthest, glm::distance(image.At(static_cast<float>(x), static_cast<float>(y)), dark));
        if (std::string(frames) == "60") {
            EXPECT_GT(farthest, 0.3f) << "the level shows by then";
        } else {
            EXPECT_LT(farthest, 0.03f);
        }
        std::filesystem::remove(png);
    }
}

TEST(YardmasterScreenshotTest, TheWindowSizeIsThePictureSize) {
    const std::filesystem::path png = TempPng("sized");
    const Result run =
        RunGame({"--level", "1", "--size", "240x400", "--frames", "5", "--screenshot", png.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Image image;
    ASSERT_TRUE(LoadPng(png, image));
    EXPECT_EQ(image.width, 240);
    EXPECT_EQ(image.height, 400);
    std::filesystem::remove(png);
}

// The app's icon: grass all round (the corners survive a maskable icon's cut to a circle) and the
// train's red, yellow and blue railcars in the middle.
TEST(YardmasterIconTest, DrawsTheTrainOnTheGrassAtTheAskedSize) {
    const std::filesystem::path png = TempPng("icon");
    const Result run =
        RunGame({"--icon", "--size", "128x128", "--frames", "2", "--screenshot", png.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Image image;
    ASSERT_TRUE(LoadPng(png, image));
    ASSERT_EQ(image.width, 128);
    ASSERT_EQ(image.height, 128);
    for (const Vec2 corner :
         {Vec2(2.0f, 2.0f), Vec2(125.0f, 2.0f), Vec2(2.0f, 125.0f), Vec2(125.0f, 125.0f)}) {
        const Vec3 seen = image.At(corner.x, corner.y);
        EXPECT_GT(seen.y, seen.x) << "corner " << corner.x << ", " << corner.y;
        EXPECT_GT(seen.y, seen.z) << "corner " << corner.x << ", " << corner.y;
    }
    for (ElementColor color : {ElementColor::Red, ElementColor::Yellow, ElementColor::Blue}) {
        const Vec3 own = Vec3(ElementColorRgba(color));
        float nearest = 1e9f;
        for (float y = 16.0f; y < 112.0f; y += 1.0f)
            for (float x = 16.0f; x < 112.0f; x += 1.0f)
                nearest = std::min(nearest, glm::distance(image.At(x, y), own));
        EXPECT_LT(nearest, 0.2f) << ElementColorName(color) << " is not in the middle of the icon";
    }
    std::filesystem::remove(png);
}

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
                    // strtod would read these as 0.01, 0.01 and 1/128 (one frame, should it play).
                    std::vector<std::string>{"--frames", "1", "--dt", "+0.01"},
                    std::vector<std::string>{"--frames", "1", "--dt", " 0.01"},
                    std::vector<std::string>{"--frames", "1", "--dt", "0x1p-7"},
                    // A good option does not excuse a bad one after it.
                    std::vector<std::string>{"--frames", "3", "--sizes", "10x10"}));

TEST(YardmasterTest, HelpPrintsTheUsageAndExitsZero) {
    const Result run = RunGame({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.rfind("usage: yardmaster", 0), 0u) << run.output;
}

// Every option in the summary at the top and on a line of its own, the descriptions in one column.
TEST(YardmasterTest, HelpListsEveryOptionAndAlignsTheirDescriptions) {
    const Result run = RunGame({"--help"});
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    const std::string summary = lines[0] + lines[1];
    std::size_t column = 0;
    std::vector<std::string> described;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("  --", 0) == 0) {
            const std::size_t gap = line.find("  ", 2);
            ASSERT_NE(gap, std::string::npos) << line;
            const std::size_t at = line.find_first_not_of(' ', gap);
            if (column == 0) column = at;
            EXPECT_EQ(at, column) << line;
            described.push_back(line.substr(2, line.find(' ', 2) - 2));
        } else if (line.rfind("   ", 0) == 0) {
            EXPECT_EQ(line.find_first_not_of(' '), column) << line;
        }
    }
    for (const char* option : {"--level", "--script", "--size", "--frames", "--dt", "--screenshot",
                               "--quit-after-script", "--fps", "--help"}) {
        EXPECT_NE(summary.find(std::string("[") + option), std::string::npos) << option;
        EXPECT_NE(std::find(described.begin(), described.end(), option), described.end()) << option;
    }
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
