/*
 * Turns a run's JSON text into a list of actions and back again. Both directions go by the one
 * table, kSpellings, so a key and the kind it stands for are written down in one place. Reading
 * checks the list, then each action's shape, then its key, then its value, and gives up at the
 * first fault. Whether a siding exists is not checked here, as no level is consulted.
 */
#include "runner/Script.h"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/text/Escaped.h"

namespace ym {

namespace {

using Kind = ScriptAction::Kind;

// What an action's key takes.
enum class Value {
    Siding,   // a siding id: the action's target
    Seconds,  // from 0 to 3600
    True,     // true, and nothing else
    Booster,  // one of ScriptAction::kBoosters: the action's target
};

// One row ties a kind to its key and to the sort of value it takes. That last field picks the
// check in ReadValue and, on writing, which member of the action is put out.
struct Spelling {
    Kind kind;
    const char* key;
    Value value;
};

// How each action is written: the reader and the writer both go by it.
constexpr std::array<Spelling, 11> kSpellings = {{
    {Kind::Tap, "tap", Value::Siding},
    {Kind::TapLocomotive, "tapLocomotive", Value::Siding},
    {Kind::Wait, "wait", Value::Seconds},
    {Kind::WaitIdle, "waitIdle", Value::True},
    {Kind::Back, "back", Value::True},
    {Kind::Retry, "retry", Value::True},
    {Kind::TapGift, "tapGift", Value::True},
    {Kind::ClaimGift, "claimGift", Value::True},
    {Kind::TapSettings, "tapSettings", Value::True},
    {Kind::Booster, "booster", Value::Booster},
    {Kind::Hint, "hint", Value::True},
}};

// "\"undo\", \"rail\", \"swap\" or \"unlock\"".
std::string BoosterChoices() {
    std::string out;
    const std::size_t n = ScriptAction::kBoosters.size();
    for (std::size_t i = 0; i < n; ++i) {
        // With four names, the second and third follow a comma and the last follows " or ".
        if (i > 0) out += i + 1 == n ? " or " : ", ";
        out += std::string("\"") + ScriptAction::kBoosters[i] + "\"";
    }
    return out;
}

// Reads the value of `spelling` into `action`; false with the reason when it is not one.
bool ReadValue(const Spelling& spelling, const nlohmann::json& value, ScriptAction& action,
               std::string& why) {
    const std::string key = spelling.key;
    switch (spelling.value) {
        case Value::Siding:
            if (!value.is_string()) {
                why = key + " expects a siding id";
                return false;
            }
            action.target = value.get<std::string>();
            return true;
        case Value::Seconds:
            // The type is tested first, since get<double> throws on a string or a list. Whole
            // numbers pass too, as do both ends, 0 and 3600.
            if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 3600.0) {
                why = key + " expects seconds from 0 to 3600";
                return false;
            }
            action.seconds = value.get<double>();
            return true;
        case Value::True:
            // A JSON number never equals a boolean, so 1 is refused as well as false.
            if (value != true) {
                why = key + " expects true";
                return false;
            }
            return true;
        case Value::Booster: {
            bool known = false;
            // Names must match exactly, case included; a value that is not a string leaves known
            // false, so the get below is reached only with a string.
            if (value.is_string())
                for (const char* booster : ScriptAction::kBoosters) known = known || value == booster;
            if (!known) {
                why = key + " expects " + BoosterChoices();
                return false;
            }
            action.target = value.get<std::string>();
            return true;
        }
    }
    return false;
}

}  // namespace

// The result is all or nothing: one bad action discards those read before it. An empty list is
// valid and gives an empty script.
std::optional<Script> ParseScript(const std::string& text, const std::string& source, std::string& error) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {  // parse errors, and numbers too large for a double
        error = source + ": not valid JSON";
        return std::nullopt;
    }
    if (!json.is_array()) {
        error = source + ": expected a list of actions";
        return std::nullopt;
    }
    Script script;
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Actions are counted from 0 in errors, so the first one reads "action 0".
        const std::string where = source + ": action " + std::to_string(i);
        const nlohmann::json& a = json[i];
        if (!a.is_object() || a.size() != 1) {
            error = where + ": expected an object with one key";
            return std::nullopt;
        }
        const std::string key = a.begin().key();
        const Spelling* spelling = nullptr;
        for (const Spelling& s : kSpellings)
            if (key == s.key) spelling = &s;
        if (!spelling) {
            error = where + ": unknown action \"" + Escaped(key) + "\"";
            return std::nullopt;
        }
        ScriptAction action;
        action.kind = spelling->kind;
        std::string why;
        if (!ReadValue(*spelling, a.begin().value(), action, why)) {
            error = where + ": " + why;
            return std::nullopt;
        }
        script.push_back(std::move(action));
    }
    return script;
}

nlohmann::json ScriptActionToJson(const ScriptAction& action) {
    // A kind with no row falls through to null, which ParseScript would refuse, so a new kind
    // needs a row in kSpellings.
    for (const Spelling& s : kSpellings) {
        if (s.kind != action.kind) continue;
        switch (s.value) {
            case Value::Siding:
            case Value::Booster:
                return {{s.key, action.target}};
            case Value::Seconds:
                return {{s.key, action.seconds}};
            case Value::True:
                return {{s.key, true}};
        }
    }
    return nullptr;
}

nlohmann::json ScriptToJson(const Script& script) {
    // Made an array from the start, so that an empty script is written as [] and not as null,
    // which ParseScript does not take for a list.
    nlohmann::json list = nlohmann::json::array();
    for (const ScriptAction& action : script) list.push_back(ScriptActionToJson(action));
    return list;
}

}  // namespace ym
