#pragma once

#include <string>

#include "platform/math/Math.h"

namespace ym {

class Scene;

// The scene the window opens with until the game's own start-up scene takes its place.
inline constexpr const char* kStartupSceneName = "Startup";
// A clear sky blue. Whole 8-bit steps, so that a screenshot shows exactly these values.
inline constexpr Vec4 kStartupBackground{96.0f / 255.0f, 156.0f / 255.0f, 200.0f / 255.0f, 1.0f};

// Builds the start-up scene: the main camera over an empty yard.
bool BuildStartupScene(Scene& scene, std::string& error);

}  // namespace ym
