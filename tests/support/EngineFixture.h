#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"

namespace ym::test {

// A renderer that draws nothing. With one installed the engine watches the picture and lets the
// ambient loops come to rest, as in the window build.
class NullRenderer : public FrameRenderer {
public:
    void Render() override {}
};

// A fresh headless engine per test, stepped at 60 frames per second unless told otherwise.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine = std::make_unique<Engine>();
        engine->log().setEcho(false);
    }
    void TearDown() override { engine.reset(); }

    void Step(float dt = kFrame) { engine->Step(dt); }
    void StepFrames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    // Steps until `seconds` of real time have passed (at the given frame time).
    void StepSeconds(double seconds, float dt = kFrame) {
        const double end = engine->time().unscaledTime + seconds - 1e-9;
        while (engine->time().unscaledTime < end) engine->Step(dt);
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace ym::test
