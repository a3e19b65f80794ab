/*
 * Turns the JSON text of a level into a LevelData, or into a single line of error. ParseText reads
 * in a fixed order, because later parts are checked against earlier ones: the sidings first, then
 * the tutorial, which names them, then the track built from them, and last the elements, which
 * stand on that track. One Reader goes through all the parse functions. Each of them returns false
 * after recording its error there, and the callers hand that false up until ParseText copies the
 * message out and returns no level.
 */
#include "levelfile/LevelParser.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <set>

#include "levelfile/TrackLayout.h"
#include "platform/text/Escaped.h"
#include "platform/text/TextFile.h"

namespace ym {

namespace {

using Json = nlohmann::json;

// Collects the first error with its field path; every check returns false once one is recorded.
class Reader {
public:
    explicit Reader(std::string source) : m_Source(std::move(source)) {}

    // Returns false so that a check can end in `return Fail(...)`. A later call leaves the first
    // message as it is. An empty field is left out, so a fault of the whole text reads "source:
    // reason".
    bool Fail(const std::string& field, const std::string& reason) {
        if (m_Error.empty()) m_Error = m_Source + ": " + (field.empty() ? "" : field + ": ") + reason;
        return false;
    }
    const std::string& error() const { return m_Error; }

    // The caller must have made sure of an object, since the iterator's key() throws for other
    // kinds of JSON. The library keeps keys sorted, so of two unknown keys the alphabetically
    // first is reported.
    bool OnlyKeys(const Json& object, const std::string& field, std::initializer_list<const char*> allowed) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) return Fail(Join(field, Escaped(it.key())), "unknown key");
        }
        return true;
    }

    bool Color(const Json& value, const std::string& field, ElementColor& out) {
        if (!value.is_string()) return Fail(field, "expected a colour name");
        if (!ParseElementColor(value.get<std::string>(), out))
            return Fail(field, "unknown colour \"" + Escaped(value.get<std::string>()) + "\"");
        return true;
    }

    // Both ends of the range are allowed, and `out` changes only on success. `max` must not be
    // negative, because the cast to uint64_t below would make it enormous. A number written 2.0
    // counts as a float and is refused.
    bool Int(const Json& value, const std::string& field, int min, int max, int& out) {
        if (!value.is_number_integer()) return Fail(field, "expected a whole number");
        // Above the signed range a number reads as negative: it is out of range all the same, and
        // the error shows it as written.
        const bool huge = value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max);
        // With a max of 99, 18446744073709551615 would come out of get<int64_t>() as -1. It is
        // marked huge instead, v merely takes the value 99, and the test on `huge` still refuses
        // it.
        const int64_t v = huge ? max : value.get<int64_t>();
        if (huge || v < min || v > max)
            return Fail(field, "out of range (" + std::to_string(min) + " to " + std::to_string(max) +
                                   "): " + value.dump());
        out = static_cast<int>(v);
        return true;
    }

    bool Bool(const Json& value, const std::string& field, bool& out) {
        if (!value.is_boolean()) return Fail(field, "expected true or false");
        out = value.get<bool>();
        return true;
    }

    // Empty text passes here; callers that need more, such as a valid id or a known siding, check
    // that themselves.
    bool String(const Json& value, const std::string& field, std::string& out) {
        if (!value.is_string()) return Fail(field, "expected text");
        out = value.get<std::string>();
        return true;
    }

    // An entry of a list: an object with none but the `allowed` keys and every one of `required`.
    bool Entry(const Json& entry, const std::string& field, std::initializer_list<const char*> allowed,
               std::initializer_list<const char*> required) {
        // The object test must come first, as OnlyKeys relies on it. Unknown keys are looked for
        // before missing ones, so a misspelt required key is reported by its misspelling and not
        // as missing.
        if (!entry.is_object()) return Fail(field, "expected an object");
        if (!OnlyKeys(entry, field, allowed)) return false;
        for (const char* key : required)
            if (!entry.contains(key)) return Fail(Join(field, key), "missing");
        return true;
    }

    // "sidings[1]" and "id" give "sidings[1].id"; an empty field stands for the top level, where
    // the key is the whole path.
    static std::string Join(const std::string& field, const std::string& key) {
        return field.empty() ? key : field + "." + key;
    }
    static std::string Index(const std::string& field, std::size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }

private:
    std::string m_Source;
    // Empty means that nothing has failed yet, which is what Fail tests.
    std::string m_Error;
};

// Hands each entry of the list `name` in `json`, when there is one, to `parse` with its field path,
// once Reader::Entry has checked its keys; false at the first error.
template <class Parse>
bool ForEachEntry(Reader& r, const Json& json, const char* name, std::initializer_list<const char*> allowed,
                  std::initializer_list<const char*> required, Parse parse) {
    // An absent list is a success without entries. This test also guards the line after it: on a
    // const object, operator[] requires the key to exist.
    if (!json.contains(name)) return true;
    const Json& list = json[name];
    if (!list.is_array()) return r.Fail(name, "expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = Reader::Index(name, i);
        // Entry runs first and stops the || on failure, so `parse` may index the required keys
        // without testing for them. Keys that are allowed but not required it must test itself.
        if (!r.Entry(list[i], field, allowed, required) || !parse(list[i], field)) return false;
    }
    return true;
}

// Letters and digits exclude '/', which TrackLayout::FindSpot uses to split a place such as "A/B".
// The cast is needed because isalnum is undefined for negative values, and a byte of a non-ASCII
// character is negative where char is signed.
bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > 8) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool ParseRailcar(Reader& r, const Json& json, const std::string& field, RailcarData& out) {
    // The short form: a bare colour name is a railcar with that colour and the defaults for
    // everything else.
    if (json.is_string()) return r.Color(json, field, out.color);
    if (!json.is_object()) return r.Fail(field, "expected a colour name or an object");
    if (!r.OnlyKeys(json, field, {"color", "hidden", "lock", "key", "bomb"})) return false;
    if (!json.contains("color")) return r.Fail(Reader::Join(field, "color"), "missing");
    if (!r.Color(json["color"], Reader::Join(field, "color"), out.color)) return false;
    if (json.contains("hidden") && !r.Bool(json["hidden"], Reader::Join(field, "hidden"), out.hidden))
        return false;
    // A key whose value is null still counts as present, so "lock": null is an error and not a
    // railcar without a lock.
    for (auto [key, target] : {std::pair{"lock", &out.lock}, std::pair{"key", &out.key}}) {
        if (!json.contains(key)) continue;
        ElementColor c;
        if (!r.Color(json[key], Reader::Join(field, key), c)) return false;
        *target = c;
    }
    // Refused even when the two colours differ.
    if (out.lock && out.key) return r.Fail(field, "a railcar cannot carry a lock and a key");
    if (json.contains("bomb")) {
        int turns = 0;
        if (!r.Int(json["bomb"], Reader::Join(field, "bomb"), 1, 99, turns)) return false;
        out.bomb = turns;
    }
    return true;
}

bool ParseSiding(Reader& r, const Json& json, const std::string& field, SidingData& out) {
    if (!r.Entry(json, field, {"id", "rails", "locomotive", "railcars"}, {})) return false;
    if (!json.contains("id")) return r.Fail(Reader::Join(field, "id"), "missing");
    if (!r.String(json["id"], Reader::Join(field, "id"), out.id)) return false;
    if (!ValidId(out.id)) return r.Fail(Reader::Join(field, "id"), "must be 1 to 8 letters or digits");
    if (!json.contains("rails")) return r.Fail(Reader::Join(field, "rails"), "missing");
    // The lower limit of 1 also matters to ParseElements, which uses rails - 1 as the highest rail
    // index for passengers.
    if (!r.Int(json["rails"], Reader::Join(field, "rails"), 1, LevelParser::kMaxRails, out.rails))
        return false;
    if (json.contains("locomotive") &&
        !r.Bool(json["locomotive"], Reader::Join(field, "locomotive"), out.locomotive))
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
        // The rails have been read by now, so the two can be compared. A siding may be full or
        // partly empty: with 4 rails, 4 railcars pass and 5 are refused.
        if (static_cast<int>(out.railcars.size()) > out.rails)
            return r.Fail(carsField, "more railcars (" + std::to_string(out.railcars.size()) +
                                         ") than rails (" + std::to_string(out.rails) + ")");
    }
    return true;
}

// Needs level.sidings complete, since both ends of each step are looked up there. Steps keep the
// order of the file.
bool ParseTutorial(Reader& r, const Json& json, LevelData& level) {
    return ForEachEntry(
        r, json, "tutorial", {"from", "to"}, {}, [&](const Json& step, const std::string& field) {
            TutorialStepData data;
            for (auto [key, target] : {std::pair{"from", &data.from}, std::pair{"to", &data.to}}) {
                const std::string f = Reader::Join(field, key);
                if (!step.contains(key)) return r.Fail(f, "missing");
                if (!r.String(step[key], f, *target)) return false;
                if (level.FindSiding(*target) < 0) return r.Fail(f, "no siding \"" + Escaped(*target) + "\"");
            }
            if (data.from == data.to) return r.Fail(field, "from and to are the same siding");
            level.tutorial.push_back(data);
            return true;
        });
}

// A place on the track, found as the level builder will find it.
bool Spot(Reader& r, const Json& json, const std::string& field, const TrackLayout& layout, TrackSpot& out) {
    if (!r.String(json, field, out.text)) return false;
    // Only whether the place exists matters here; the position found is dropped and `out` keeps
    // the text. Neighbours count from left to right: with sidings A, B and C, "A/B" is found but
    // "B/A" and "A/C" are not. With just A and B the centre piece lies between them, so "A/centre"
    // is found and "A/B" is not.
    TrackLayout::Spot spot;
    if (layout.FindSpot(out.text, spot)) return true;
    return r.Fail(field, "no such place on the track: \"" + Escaped(out.text) +
                             "\" (a siding id, or two neighbouring pieces of the lead such as \"A/B\")");
}

// `layout` must be the track built from the sidings in `level`. Barriers are read before buttons
// and switches, which are refused unless a barrier of their colour is already in the level.
bool ParseElements(Reader& r, const Json& json, const TrackLayout& layout, LevelData& level) {
    const bool passengers = ForEachEntry(
        r, json, "passengers", {"color", "siding", "rail", "count"}, {"color", "siding", "rail"},
        [&](const Json& p, const std::string& f) {
            PassengerData data;
            if (!r.Color(p["color"], Reader::Join(f, "color"), data.color)) return false;
            if (!r.String(p["siding"], Reader::Join(f, "siding"), data.siding)) return false;
            const int siding = level.FindSiding(data.siding);
            if (siding < 0)
                return r.Fail(Reader::Join(f, "siding"), "no siding \"" + Escaped(data.siding) + "\"");
            // Rails count from 0 at the head, so a siding with 4 rails takes 0 to 3.
            if (!r.Int(p["rail"], Reader::Join(f, "rail"), 0,
                       level.sidings[static_cast<std::size_t>(siding)].rails - 1, data.rail))
                return false;
            if (p.contains("count") && !r.Int(p["count"], Reader::Join(f, "count"), 1, 4, data.count))
                return false;
            level.passengers.push_back(data);
            return true;
        });
    if (!passengers) return false;
    const bool barriers = ForEachEntry(
        r, json, "barriers", {"color", "at"}, {"color", "at"}, [&](const Json& b, const std::string& f) {
            BarrierData data;
            if (!r.Color(b["color"], Reader::Join(f, "color"), data.color)) return false;
            if (!Spot(r, b["at"], Reader::Join(f, "at"), layout, data.at)) return false;
            // Compares with the barriers accepted so far, so the later of two is the one reported.
            // Comparing the texts is enough for places, because FindSpot accepts neighbours in one
            // order only.
            for (const BarrierData& other : level.barriers) {
                if (other.color == data.color)
                    return r.Fail(Reader::Join(f, "color"),
                                  "a second barrier of this colour (buttons find theirs by colour)");
                if (other.at.text == data.at.text)
                    return r.Fail(Reader::Join(f, "at"), "a second barrier at this place");
            }
            level.barriers.push_back(data);
            return true;
        });
    if (!barriers) return false;
    // Looks in the level itself, so it gives a full answer only once the whole barrier list has
    // been read.
    auto hasBarrier = [&](ElementColor c) {
        for (const BarrierData& b : level.barriers)
            if (b.color == c) return true;
        return false;
    };
    // Only barriers must be unique: several buttons may share a colour or a place, and so may
    // switches.
    const bool buttons = ForEachEntry(
        r, json, "buttons", {"color", "at"}, {"color", "at"}, [&](const Json& b, const std::string& f) {
            ButtonData data;
            if (!r.Color(b["color"], Reader::Join(f, "color"), data.color)) return false;
            if (!hasBarrier(data.color)) return r.Fail(Reader::Join(f, "color"), "no barrier of this colour");
            if (!Spot(r, b["at"], Reader::Join(f, "at"), layout, data.at)) return false;
            level.buttons.push_back(data);
            return true;
        });
    if (!buttons) return false;
    const bool switches =
        ForEachEntry(r, json, "switches", {"barrier", "at", "on"}, {"barrier", "at"},
                     [&](const Json& w, const std::string& f) {
                         SwitchData data;
                         if (!r.Color(w["barrier"], Reader::Join(f, "barrier"), data.barrier)) return false;
                         if (!hasBarrier(data.barrier))
                             return r.Fail(Reader::Join(f, "barrier"), "no barrier of this colour");
                         if (!Spot(r, w["at"], Reader::Join(f, "at"), layout, data.at)) return false;
                         if (w.contains("on") && !r.Bool(w["on"], Reader::Join(f, "on"), data.on))
                             return false;
                         level.switches.push_back(data);
                         return true;
                     });
    if (!switches) return false;
    // Every key needs a lock of its colour to fly to.
    for (std::size_t i = 0; i < level.sidings.size(); ++i) {
        const auto& cars = level.sidings[i].railcars;
        for (std::size_t k = 0; k < cars.size(); ++k) {
            // The lock may be on any siding, including the key's own. One lock is enough for
            // several keys of its colour, and a lock without a key is accepted.
            if (!cars[k].key) continue;
            bool found = false;
            for (const auto& siding : level.sidings)
                for (const auto& car : siding.railcars)
                    found = found || (car.lock && *car.lock == *cars[k].key);
            // The path is put together again from the indexes, as in "sidings[1].railcars[2].key",
            // because this check runs long after the railcar was parsed.
            if (!found)
                return r.Fail(
                    Reader::Index(Reader::Join(Reader::Index("sidings", i), "railcars"), k) + ".key",
                    "no lock of this colour");
        }
    }
    // An absent key leaves the default from LevelData, which is true for all three.
    for (auto [key, target] : {std::pair{"firework", &level.firework}, std::pair{"gift", &level.gift},
                               std::pair{"boosters", &level.boosters}})
        if (json.contains(key) && !r.Bool(json[key], key, *target)) return false;
    return true;
}

}  // namespace

std::optional<LevelData> LevelParser::ParseText(const std::string& text, const std::string& source,
                                                std::string& error) {
    // The track is built even for callers who don't want it, since the places of the elements are
    // checked against it.
    TrackLayout track;
    return ParseText(text, source, error, track);
}

std::optional<LevelData> LevelParser::ParseFile(const std::filesystem::path& file, std::string& error) {
    TrackLayout track;
    return ParseFile(file, error, track);
}

// `error` is written only on failure. `track` is replaced before the elements are checked, so it
// may hold a new track even when no level is returned; use it only together with a level.
std::optional<LevelData> LevelParser::ParseText(const std::string& text, const std::string& source,
                                                std::string& error, TrackLayout& track) {
    Reader r(source);
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
        // nlohmann's message names the byte; keep only its explanation.
        std::string what = e.what();
        // A syntax error's message begins with a bracketed tag, which is cut off here. A message
        // without these words, such as the one for a number that is too large, is kept whole.
        const auto pos = what.find("parse error");
        r.Fail("", "not valid JSON (" + (pos == std::string::npos ? what : what.substr(pos)) + ")");
        error = r.error();
        return std::nullopt;
    }
    LevelData level;
    // Call only after an error has been recorded in `r`, or the caller gets no level and an empty
    // message.
    auto fail = [&]() -> std::optional<LevelData> {
        error = r.error();
        return std::nullopt;
    };
    if (!json.is_object()) {
        r.Fail("", "expected an object at the top");
        return fail();
    }
    if (!r.OnlyKeys(json, "",
                    {"name", "sidings", "tutorial", "passengers", "barriers", "buttons", "switches",
                     "firework", "gift", "boosters"}))
        return fail();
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
    // Checked before any siding is parsed, so a wrong count is reported ahead of faults inside the
    // sidings.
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
        // insert gives false for an id already in the set. Ids must be unique because tutorial
        // steps, passengers and places refer to sidings by id alone.
        if (!ids.insert(siding.id).second) {
            r.Fail(Reader::Join(field, "id"), "duplicate siding id \"" + siding.id + "\"");
            return fail();
        }
        level.sidings.push_back(std::move(siding));
    }
    if (!ParseTutorial(r, json, level)) return fail();
    // The elements' places are on the track of the sidings alone, all read by now.
    track = TrackLayout::Build(level);
    if (!ParseElements(r, json, track, level)) return fail();
    return level;
}

std::optional<LevelData> LevelParser::ParseFile(const std::filesystem::path& file, std::string& error,
                                                TrackLayout& track) {
    const TextFile read = TextFile::Read(file);
    if (!read.ok()) {
        // No Reader exists yet, so the message is put together here in the same "name: reason"
        // form. Only the file's name is shown, not its folder.
        error = file.filename().string() + ": " + read.Reason();
        return std::nullopt;
    }
    return ParseText(read.text, file.filename().string(), error, track);
}

}  // namespace ym
