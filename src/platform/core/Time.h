#pragma once

#include <cstdint>

namespace ym {

// The engine's clock, advanced once per frame by Engine::Step.
struct TimeState {
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr float kFixedDeltaTime = 0.02f;

    double time = 0.0;          // scaled game time since start
    double unscaledTime = 0.0;  // real time since start
    float deltaTime = 0.0f;     // scaled time of this frame
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    int64_t frameCount = 0;    // the frame being run; 1 in the first frame
    int targetFrameRate = -1;  // -1: as fast as the host goes
    bool inPhysicsStep = false;
};

// Static view of the current engine's clock, for game code.
class Time {
public:
    // Scaled frame time; inside a physics step, the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return TimeState::kFixedDeltaTime; }
    static double time();
    static double unscaledTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static int64_t frameCount();
};

class Application {
public:
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
};

}  // namespace ym
