/*
 * Shares one host window among the tests of a suite and turns colours and captured frames into
 * packed pixel values to compare. OpenWindow must run before the first SetUp; when opening fails
 * it keeps the error text and drops the host, so each test stops in SetUp with that text.
 */
#include "WindowFixture.h"

#include <cmath>
#include <cstdlib>

namespace ym::test {

std::unique_ptr<SdlHost> WindowTest::s_Host;
std::string WindowTest::s_Error;

void WindowTest::OpenWindow(int width, int height) {
    // Set here as well as by ctest, so that the binary also runs on its own; the caller's choice wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    s_Host = std::make_unique<SdlHost>();
    SdlHost::Options options;
    options.width = width;
    options.height = height;
    if (s_Host->Open(options) != SdlHost::OpenResult::Ok) {
        s_Error = s_Host->error();
        s_Host.reset();
    }
}

void WindowTest::TearDownTestSuite() {
    s_Host.reset();
}

void WindowTest::SetUp() {
    EngineTest::SetUp();
    ASSERT_TRUE(s_Host) << "no offscreen window: " << s_Error;
    s_Host->Attach(*engine);
}

void WindowTest::TearDown() {
    // TearDown also runs after SetUp stopped for want of a window, hence the check.
    if (s_Host) s_Host->Detach();
    EngineTest::TearDown();
}

uint32_t Rgba8(const Vec4& color) {
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128, and (1, 0.5, 0) packs to 0xFF8000FF.
    // A channel above 1 would spill into its neighbour's bits.
    auto channel = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
    return (channel(color.x) << 24) | (channel(color.y) << 16) | (channel(color.z) << 8) | 0xFFu;
}

uint32_t UniformColor(const Screenshot& frame) {
    if (frame.empty()) {
        ADD_FAILURE() << "no frame captured";
        return 0;
    }
    const uint32_t first = frame.PixelAt(0, 0);
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.PixelAt(x, y) != first) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs from the top left one";
                return 0;
            }
        }
    }
    return first;
}

}  // namespace ym::test
