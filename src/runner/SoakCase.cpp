/*
 * Writes a soak case as JSON text and reads it back. ToText lays the outer object out by hand and
 * leaves the profile and the actions to their own serializers. Parse checks field by field and
 * stops at the first fault, putting the reason in `error`.
 */
#include "runner/SoakCase.h"

#include <nlohmann/json.hpp>

#include "platform/text/Escaped.h"

namespace ym {

std::string SoakCase::ToText() const {
    // `found` is free text, and dump would throw on invalid UTF-8; the replace handler writes a
    // replacement character instead.
    std::string text = "{\n  \"found\": " +
                       nlohmann::json(found).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                       ",\n  \"level\": " + std::to_string(level) + ",\n  \"seed\": " + std::to_string(seed) +
                       ",\n  \"profile\": " + profile.ToJson() + ",\n  \"script\": [";
    for (std::size_t i = 0; i < script.size(); ++i)
        text += (i ? ",\n    " : "\n    ") + ScriptActionToJson(script[i]).dump();
    text += script.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

std::optional<SoakCase> SoakCase::Parse(const std::string& text, const std::string& source,
                                        std::string& error) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // next test catches both cases.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "found" && key != "level" && key != "seed" && key != "profile" && key != "script") {
            error = source + ": unknown key \"" + Escaped(key) + "\"";
            return std::nullopt;
        }
    }
    SoakCase c;
    const auto level = json.find("level");
    // The range is tested on the JSON value, before the conversion to int could narrow it. 6.0 is
    // refused, being a float.
    if (level == json.end() || !level->is_number_integer() || *level < 1 || *level > 999) {
        error = source + ": level expects a level number from 1 to 999";
        return std::nullopt;
    }
    c.level = level->get<int>();
    const auto seed = json.find("seed");
    // The parser marks non-negative integers as unsigned, so -1 and 1.5 both fail here.
    if (seed == json.end() || !seed->is_number_unsigned()) {
        error = source + ": seed expects a whole number";
        return std::nullopt;
    }
    c.seed = seed->get<uint64_t>();
    const auto profile = json.find("profile");
    if (profile == json.end() || !UserData::FromJson(profile->dump(), c.profile)) {
        error = source + ": profile expects a profile record";
        return std::nullopt;
    }
    const auto script = json.find("script");
    if (script == json.end()) {
        error = source + ": script is missing";
        return std::nullopt;
    }
    const auto actions = ParseScript(script->dump(), source + ": script", error);
    if (!actions) return std::nullopt;
    c.script = *actions;
    // `found` is optional: when it is absent or not text, the field stays empty and the case still
    // loads.
    if (const auto found = json.find("found"); found != json.end() && found->is_string())
        c.found = found->get<std::string>();
    return c;
}

}  // namespace ym
