/*
 * Builds a tiny frame with known pixels and checks that it is read and saved the right way up, and
 * that a failed save is reported. StripedFrame hands over its rows bottom first; the tests then
 * look at them through PixelAt, or through a PNG written to the temporary folder and decoded
 * again. The failure test reads the messages from the fixture engine's log.
 */
#include "platform/sdl/Screenshot.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/EngineFixture.h"

namespace ym {
namespace {

class ScreenshotTest : public test::EngineTest {
protected:
    // The process id keeps test processes that run at the same time from writing over each other's
    // file.
    std::filesystem::path TempPng(const char* stem) const {
        return std::filesystem::path(testing::TempDir()) /
               (std::string(stem) + "-" + std::to_string(getpid()) + ".png");
    }
};

// A 2x3 frame whose bottom row (first in memory, as GL gives it) is red, middle green, top blue;
// the right column is a shade darker.
Screenshot StripedFrame() {
    std::vector<uint8_t> rgba;
    const uint8_t rows[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const auto& row : rows) {
        for (int x = 0; x < 2; ++x) {
            for (uint8_t v : row) rgba.push_back(static_cast<uint8_t>(x == 0 ? v : v / 2));
            rgba.push_back(x == 0 ? 255 : 17);  // alpha does not reach the PNG
        }
    }
    Screenshot shot;
    shot.Assign(2, 3, std::move(rgba));
    return shot;
}

TEST_F(ScreenshotTest, PixelAtCountsFromTheTopLeft) {
    const Screenshot shot = StripedFrame();
    EXPECT_EQ(shot.PixelAt(0, 0), 0x0000FFFFu);
    EXPECT_EQ(shot.PixelAt(0, 2), 0xFF0000FFu);
    // Packed as RGBA from the high byte down: green is 255 / 2 = 127 = 0x7F, and alpha 17 = 0x11
    // is still there.
    EXPECT_EQ(shot.PixelAt(1, 1), 0x007F0011u);
    EXPECT_EQ(shot.PixelAt(2, 0), 0u);  // outside
}

TEST_F(ScreenshotTest, PngIsTopRowFirstAndOpaque) {
    const std::filesystem::path png = TempPng("striped");
    ASSERT_TRUE(StripedFrame().WritePng(png));
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 0 channels keeps the file's own count, so the check for 3 below shows that no
    // alpha was saved.
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 0);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(channels, 3);
    const std::vector<unsigned char> got(pixels, pixels + width * height * 3);
    stbi_image_free(pixels);
    const std::vector<unsigned char> expected = {0, 0,   255, 0,   0, 127, 0,   255, 0,
                                                 0, 127, 0,   255, 0, 0,   127, 0,   0};
    EXPECT_EQ(got, expected);
    std::filesystem::remove(png);
}

TEST_F(ScreenshotTest, FailuresAreLoggedAndReported) {
    EXPECT_FALSE(Screenshot().WritePng(TempPng("empty")));
    EXPECT_FALSE(
        StripedFrame().WritePng(std::filesystem::path(testing::TempDir()) / "no-such-folder" / "x.png"));
    // Stops the test on a mismatch, as both lines are indexed next.
    ASSERT_EQ(engine->log().lines().size(), 2u);
    EXPECT_NE(engine->log().lines()[0].text.find("no frame was captured"), std::string::npos);
    EXPECT_NE(engine->log().lines()[1].text.find("could not write"), std::string::npos);
    EXPECT_NE(engine->log().lines()[1].text.find("no-such-folder"), std::string::npos);
}

}  // namespace
}  // namespace ym
