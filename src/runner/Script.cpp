/*
 * Turns script text into a list of actions and back. ParseScript checks the list entry by entry
 * and stops at the first one it cannot accept, setting `error` and handing back no partial script,
 * so a caller gets the whole script or none of it. ScriptToJson writes the same one-key objects
 * through ScriptActionToJson, so a new kind of action has to be added in both directions.
 */
#include "runner/Script.h"

#include <nlohmann/json.hpp>

#include "platform/text/Escaped.h"

namespace ym {

std::optional<Script> ParseScript(const std::string& text, const std::string& source, std::string& error) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {  // parse errors, and numbers too large for a double
        error = source + ": not valid JSON";
        return std::nullopt;
    }
    // Any JSON value can get this far, such as 5 or {}; an empty list passes and gives an empty
    // script.
    if (!json.is_array()) {
        error = source + ": expected a list of actions";
        return std::nullopt;
    }
    Script script;
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Errors count actions from 0, so the first one is "action 0".
        const std::string where = source + ": action " + std::to_string(i);
        const nlohmann::json& a = json[i];
        // Exactly one key, so that begin() below is valid and there is no question which action is
        // meant: {} and {"tap": "A", "wait": 1} both stop here.
        if (!a.is_object() || a.size() != 1) {
            error = where + ": expected an object with one key";
            return std::nullopt;
        }
        const std::string key = a.begin().key();
        const nlohmann::json& value = a.begin().value();
        ScriptAction action;
        if (key == "tap" || key == "tapLocomotive") {
            if (!value.is_string()) {
                error = where + ": " + key + " expects a siding id";
                return std::nullopt;
            }
            action.kind = key == "tap" ? ScriptAction::Kind::Tap : ScriptAction::Kind::TapLocomotive;
            action.target = value.get<std::string>();
        } else if (key == "wait") {
            // The type is tested first because get<double>() throws on a string or null, and the
            // try above no longer covers it. Both limits are allowed, and a whole number such as 2
            // is read as 2.0.
            if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 3600.0) {
                error = where + ": wait expects seconds from 0 to 3600";
                return std::nullopt;
            }
            action.kind = ScriptAction::Kind::Wait;
            action.seconds = value.get<double>();
        } else if (key == "waitIdle" || key == "back" || key == "retry" || key == "tapGift" ||
                   key == "claimGift" || key == "tapSettings" || key == "hint") {
            // This matches the JSON boolean alone: 1 and "true" are refused.
            if (value != true) {
                error = where + ": " + key + " expects true";
                return std::nullopt;
            }
            // ClaimGift is what remains of the keys let in above; a key added there without an arm
            // here would be read as ClaimGift.
            action.kind = key == "waitIdle"      ? ScriptAction::Kind::WaitIdle
                          : key == "back"        ? ScriptAction::Kind::Back
                          : key == "retry"       ? ScriptAction::Kind::Retry
                          : key == "tapGift"     ? ScriptAction::Kind::TapGift
                          : key == "tapSettings" ? ScriptAction::Kind::TapSettings
                          : key == "hint"        ? ScriptAction::Kind::Hint
                                                 : ScriptAction::Kind::ClaimGift;
        } else if (key == "booster") {
            // The name is settled here, so a misspelt booster fails the parse rather than its tap.
            const bool known = value.is_string() &&
                               (value == "undo" || value == "rail" || value == "swap" || value == "unlock");
            if (!known) {
                error = where + ": booster expects \"undo\", \"rail\", \"swap\" or \"unlock\"";
                return std::nullopt;
            }
            action.kind = ScriptAction::Kind::Booster;
            action.target = value.get<std::string>();
        } else {
            error = where + ": unknown action \"" + Escaped(key) + "\"";
            return std::nullopt;
        }
        script.push_back(std::move(action));
    }
    return script;
}

// The doubled braces make an object: nlohmann reads a list of pairs that start with a string as
// keys and values.
nlohmann::json ScriptActionToJson(const ScriptAction& action) {
    switch (action.kind) {
        case ScriptAction::Kind::Tap:
            return {{"tap", action.target}};
        case ScriptAction::Kind::TapLocomotive:
            return {{"tapLocomotive", action.target}};
        case ScriptAction::Kind::Wait:
            return {{"wait", action.seconds}};
        case ScriptAction::Kind::WaitIdle:
            return {{"waitIdle", true}};
        case ScriptAction::Kind::Back:
            return {{"back", true}};
        case ScriptAction::Kind::Retry:
            return {{"retry", true}};
        case ScriptAction::Kind::TapGift:
            return {{"tapGift", true}};
        case ScriptAction::Kind::ClaimGift:
            return {{"claimGift", true}};
        case ScriptAction::Kind::TapSettings:
            return {{"tapSettings", true}};
        case ScriptAction::Kind::Booster:
            return {{"booster", action.target}};
        case ScriptAction::Kind::Hint:
            return {{"hint", true}};
    }
    // Reached only by a value outside the enumerators, as every kind returns above.
    return nullptr;
}

nlohmann::json ScriptToJson(const Script& script) {
    // An array from the start: a default json is null, so an empty script would be written as
    // null, which ParseScript refuses.
    nlohmann::json list = nlohmann::json::array();
    for (const ScriptAction& action : script) list.push_back(ScriptActionToJson(action));
    return list;
}

}  // namespace ym
