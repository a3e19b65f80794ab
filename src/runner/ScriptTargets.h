#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "runner/Script.h"

namespace ym {

class Engine;
class RailBranch;

// What the runner's actions aim at and wait for, shared by the headless runner and the window's
// script player.
class ScriptTargets {
public:
    // A siding a script can tap, and the id it taps it by.
    using Siding = std::pair<std::string, RailBranch*>;

    // A level siding by id, or a booster piece's siding by "piece1", "piece2" ...; nullptr if none.
    static RailBranch* FindBranch(const std::string& id);
    // The id of the n-th booster piece laid, from 1: "piece1", "piece2" ...
    static std::string PieceId(int n);
    // Every siding a script can tap: the level's, by their ids in level order, then the booster
    // pieces laid so far, in the order they were laid.
    static std::vector<Siding> Sidings();
    // The id of the first of `sidings` that is `branch`; "" when none is.
    static std::string IdOf(const std::vector<Siding>& sidings, const RailBranch* branch);
    // The screen point of a tapping action's target (a siding, a locomotive, a HUD or screen button);
    // false with a reason when there is none to tap.
    static bool TapPoint(const ScriptAction& action, Vec2& point, std::string& error);
    // The yard is at rest and the stuck watch has its verdict on it (what a hint waits for).
    static bool IsJudged(Engine& engine);
    // Shows the hint on the yard as it stands; false when there is none to give.
    static bool ShowHint();
};

}  // namespace ym
