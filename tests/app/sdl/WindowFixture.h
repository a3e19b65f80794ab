#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sdl/SdlHost.h"
#include "support/EngineFixture.h"

namespace ym::test {

// An offscreen window with an ES 3.0 context, opened once per suite, and a fresh engine attached
// to it for every test. Runs with no display at all (Mesa llvmpipe through EGL).
class WindowTest : public EngineTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 96;

    static void SetUpTestSuite() { OpenWindow(kWidth, kHeight); }
    static void TearDownTestSuite();
    // Opens the suite's window at another size; a fixture that wants one calls it from its own
    // SetUpTestSuite.
    static void OpenWindow(int width, int height);
    void SetUp() override;
    void TearDown() override;

    static SdlHost& host() { return *s_Host; }

private:
    static std::unique_ptr<SdlHost> s_Host;
    static std::string s_Error;
};

// Packs a colour as the framebuffer holds it: 8-bit RGBA, opaque.
uint32_t Rgba8(const Vec4& color);

// The colour of every pixel of the frame; reports a failure (and returns 0) when they differ.
uint32_t UniformColor(const Screenshot& frame);

}  // namespace ym::test
