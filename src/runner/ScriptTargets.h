#pragma once

#include <string>

#include "platform/math/Math.h"
#include "runner/Script.h"

namespace ym {

class Engine;
class RailBranch;

// What the runner's actions aim at and wait for, shared by the headless runner and the window's
// script player.
class ScriptTargets {
public:
    // A level siding by id, or a booster piece's siding by "piece1", "piece2" ...; nullptr if none.
    static RailBranch* FindBranch(const std::string& id);
    // The screen point of a tapping action's target (a siding, a locomotive, a HUD or screen button);
    // false with a reason when there is none to tap.
    static bool TapPoint(const ScriptAction& action, Vec2& point, std::string& error);
    // The yard is at rest and the stuck watch has its verdict on it (what a hint waits for).
    static bool IsJudged(Engine& engine);
    // Shows the hint on the yard as it stands; false when there is none to give.
    static bool ShowHint();
};

}  // namespace ym
