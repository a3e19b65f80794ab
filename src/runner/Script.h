#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ym {

// One action of a headless run.
struct ScriptAction {
    enum class Kind {
        Tap,            // {"tap": "A"}: a tap on siding A
        TapLocomotive,  // {"tapLocomotive": "A"}
        Wait,           // {"wait": 1.5}: seconds of game time
        WaitIdle,       // {"waitIdle": true}: until the yard is still, at most 60 s
        Back,           // {"back": true}: the back key
        Retry,          // {"retry": true}: a tap on the HUD's retry button
        TapGift,        // {"tapGift": true}: a tap on the HUD's gift button
        ClaimGift,      // {"claimGift": true}: a tap on the gift screen's claim button
        TapSettings,    // {"tapSettings": true}: a tap on the HUD's settings button
        Booster,        // {"booster": "undo" | "rail" | "swap" | "unlock"}: a tap on that booster button
        Hint,           // {"hint": true}: once the yard is at rest and judged, its hint shows at once
    };
    // What a booster action may name.
    static constexpr std::array<const char*, 4> kBoosters = {"undo", "rail", "swap", "unlock"};

    Kind kind = Kind::Wait;
    std::string target;
    double seconds = 0.0;
};

using Script = std::vector<ScriptAction>;

// Reads a script: a JSON list of actions, each an object with exactly one known key. Errors name
// the source, the action and the reason in one line.
std::optional<Script> ParseScript(const std::string& text, const std::string& source, std::string& error);

// An action as a script holds it ({"tap": "A"}), which ParseScript reads back as the same action.
nlohmann::json ScriptActionToJson(const ScriptAction& action);
nlohmann::json ScriptToJson(const Script& script);

}  // namespace ym
