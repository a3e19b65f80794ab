/*
 * Turns level JSON into a LevelData, or into one error message that names the source and the field
 * at fault. ParseFile reads the bytes and hands them to ParseText, which works down from the top:
 * allowed keys, name, sidings with their railcars, then the tutorial. One Reader is passed through
 * the helpers and holds the message; a helper that returns false has already recorded it there.
 * The tutorial comes last because its steps are looked up among the sidings already stored.
 */
#include "level/LevelParser.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

namespace ym {

namespace {

using Json = nlohmann::json;

// Collects the first error with its field path; every check returns false once one is recorded.
class Reader {
public:
    explicit Reader(std::string source) : m_Source(std::move(source)) {}

    // Returns false so that a check can record its error and leave in one statement. A later call
    // doesn't replace the first message. Source a.json, field sidings[0].rails and reason missing
    // give "a.json: sidings[0].rails: missing"; an empty field drops the middle part.
    bool Fail(const std::string& field, const std::string& reason) {
        if (m_Error.empty()) m_Error = m_Source + ": " + (field.empty() ? "" : field + ": ") + reason;
        return false;
    }
    const std::string& error() const { return m_Error; }

    // Expects an object. Refusing unknown keys turns a misspelt optional key, such as "railcar"
    // for "railcars", into an error; otherwise the siding would load without its cars.
    bool OnlyKeys(const Json& object, const std::string& field, std::initializer_list<const char*> allowed) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) return Fail(Join(field, it.key()), "unknown key");
        }
        return true;
    }

    bool Color(const Json& value, const std::string& field, ElementColor& out) {
        if (!value.is_string()) return Fail(field, "expected a colour name");
        if (!ParseElementColor(value.get<std::string>(), out))
            return Fail(field, "unknown colour \"" + value.get<std::string>() + "\"");
        return true;
    }

    bool Int(const Json& value, const std::string& field, int min, int max, int& out) {
        // A number written as 3.0 is a float to the library and is refused.
        if (!value.is_number_integer()) return Fail(field, "expected a whole number");
        // Held in 64 bits until the range is checked, so 4294967297 is refused instead of becoming
        // 1 when narrowed. Both limits are allowed values.
        const int64_t v = value.get<int64_t>();
        if (v < min || v > max)
            return Fail(field, "out of range (" + std::to_string(min) + " to " + std::to_string(max) + "): " +
                                   std::to_string(v));
        out = static_cast<int>(v);
        return true;
    }

    bool Bool(const Json& value, const std::string& field, bool& out) {
        if (!value.is_boolean()) return Fail(field, "expected true or false");
        out = value.get<bool>();
        return true;
    }

    bool String(const Json& value, const std::string& field, std::string& out) {
        if (!value.is_string()) return Fail(field, "expected text");
        out = value.get<std::string>();
        return true;
    }

    // An empty parent means the top level, so no dot is put in front: "name", but "sidings[0].id".
    static std::string Join(const std::string& field, const std::string& key) {
        return field.empty() ? key : field + "." + key;
    }
    static std::string Index(const std::string& field, std::size_t i) { return field + "[" + std::to_string(i) + "]"; }

private:
    std::string m_Source;
    std::string m_Error;
};

bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > 8) return false;
    // The cast matters: isalnum is undefined for a negative char, which a byte of UTF-8 text can
    // be.
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool ParseRailcar(Reader& r, const Json& json, const std::string& field, RailcarData& out) {
    // Short form: a plain colour name, which leaves hidden at its default of false.
    if (json.is_string()) return r.Color(json, field, out.color);
    if (!json.is_object()) return r.Fail(field, "expected a colour name or an object");
    if (!r.OnlyKeys(json, field, {"color", "hidden"})) return false;
    // Checked before the lookup, since operator[] on a const json requires the key to exist.
    if (!json.contains("color")) return r.Fail(Reader::Join(field, "color"), "missing");
    if (!r.Color(json["color"], Reader::Join(field, "color"), out.color)) return false;
    if (json.contains("hidden") && !r.Bool(json["hidden"], Reader::Join(field, "hidden"), out.hidden)) return false;
    return true;
}

// Fills out as it goes, so after a failure it may be half filled and the caller drops it. id and
// rails are required; without their keys, locomotive stays true and railcars stays empty.
bool ParseSiding(Reader& r, const Json& json, const std::string& field, SidingData& out) {
    if (!json.is_object()) return r.Fail(field, "expected an object");
    if (!r.OnlyKeys(json, field, {"id", "rails", "locomotive", "railcars"})) return false;
    if (!json.contains("id")) return r.Fail(Reader::Join(field, "id"), "missing");
    if (!r.String(json["id"], Reader::Join(field, "id"), out.id)) return false;
    if (!ValidId(out.id)) return r.Fail(Reader::Join(field, "id"), "must be 1 to 8 letters or digits");
    if (!json.contains("rails")) return r.Fail(Reader::Join(field, "rails"), "missing");
    if (!r.Int(json["rails"], Reader::Join(field, "rails"), 1, LevelParser::kMaxRails, out.rails)) return false;
    if (json.contains("locomotive") && !r.Bool(json["locomotive"], Reader::Join(field, "locomotive"), out.locomotive))
        return false;
    if (json.contains("railcars")) {
        const Json& cars = json["railcars"];
        const std::string carsField = Reader::Join(field, "railcars");
        if (!cars.is_array()) return r.Fail(carsField, "expected a list");
        for (std::size_t i = 0; i < cars.size(); ++i) {
            RailcarData car;
            if (!ParseRailcar(r, cars[i], Reader::Index(carsField, i), car)) return false;
            out.railcars.push_back(car);
        }
        // rails was read above, so the count can be compared here: 5 railcars on 4 rails fail, 4
        // on 4 pass.
        if (static_cast<int>(out.railcars.size()) > out.rails)
            return r.Fail(carsField, "more railcars (" + std::to_string(out.railcars.size()) + ") than rails (" +
                                         std::to_string(out.rails) + ")");
    }
    return true;
}

// level must already hold its sidings, or no step would find its ids.
bool ParseTutorial(Reader& r, const Json& json, const LevelData& level, std::vector<TutorialStepData>& out) {
    if (!json.is_array()) return r.Fail("tutorial", "expected a list");
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string field = Reader::Index("tutorial", i);
        const Json& step = json[i];
        if (!step.is_object()) return r.Fail(field, "expected an object");
        if (!r.OnlyKeys(step, field, {"from", "to"})) return false;
        TutorialStepData data;
        // Runs the same checks for both ends; each pointer leads into data, so String fills the
        // step itself.
        for (auto [key, target] : {std::pair{"from", &data.from}, std::pair{"to", &data.to}}) {
            const std::string f = Reader::Join(field, key);
            if (!step.contains(key)) return r.Fail(f, "missing");
            if (!r.String(step[key], f, *target)) return false;
            // An empty id fails here too, as ValidId lets no siding have one.
            if (level.FindSiding(*target) < 0) return r.Fail(f, "no siding \"" + *target + "\"");
        }
        if (data.from == data.to) return r.Fail(field, "from and to are the same siding");
        out.push_back(data);
    }
    return true;
}

}  // namespace

// Returns the level, or nullopt with error set. On success error isn't touched, so test the result
// and not the text.
std::optional<LevelData> LevelParser::ParseText(const std::string& text, const std::string& source,
                                                std::string& error) {
    Reader r(source);
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // nlohmann's message names the byte; keep only its explanation.
        std::string what = e.what();
        // The library's prefix spells the type as parse_error, with an underscore, so this search
        // passes over it and finds the readable part.
        const auto pos = what.find("parse error");
        r.Fail("", "not valid JSON (" + (pos == std::string::npos ? what : what.substr(pos)) + ")");
        error = r.error();
        return std::nullopt;
    }
    LevelData level;
    auto fail = [&]() -> std::optional<LevelData> {
        error = r.error();
        return std::nullopt;
    };
    if (!json.is_object()) {
        r.Fail("", "expected an object at the top");
        return fail();
    }
    if (!r.OnlyKeys(json, "", {"name", "sidings", "tutorial"})) return fail();
    if (json.contains("name") && !r.String(json["name"], "name", level.name)) return fail();
    if (!json.contains("sidings")) {
        r.Fail("sidings", "missing");
        return fail();
    }
    const Json& sidings = json["sidings"];
    if (!sidings.is_array()) {
        r.Fail("sidings", "expected a list");
        return fail();
    }
    if (sidings.empty() || sidings.size() > static_cast<std::size_t>(kMaxSidings)) {
        r.Fail("sidings", "expected 1 to " + std::to_string(kMaxSidings) + " sidings, found " +
                              std::to_string(sidings.size()));
        return fail();
    }
    std::set<std::string> ids;
    for (std::size_t i = 0; i < sidings.size(); ++i) {
        SidingData siding;
        const std::string field = Reader::Index("sidings", i);
        if (!ParseSiding(r, sidings[i], field, siding)) return fail();
        // insert gives false in second when the id is already present. Unique ids keep the
        // tutorial's lookups unambiguous.
        if (!ids.insert(siding.id).second) {
            r.Fail(Reader::Join(field, "id"), "duplicate siding id \"" + siding.id + "\"");
            return fail();
        }
        level.sidings.push_back(std::move(siding));
    }
    if (json.contains("tutorial") && !ParseTutorial(r, json["tutorial"], level, level.tutorial)) return fail();
    return level;
}

std::optional<LevelData> LevelParser::ParseFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.filename().string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives empty text, which ParseText reports as invalid JSON.
    text << in.rdbuf();
    return ParseText(text.str(), file.filename().string(), error);
}

}  // namespace ym
