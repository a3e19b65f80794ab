/*
 * Turns the profile into its stored text and back, with one table of names and member pointers
 * serving the writer, the reader and the lookup by field. The order of that table sets both the
 * order of the text and the member that a Field value selects. Reading fills a fresh record and
 * copies it to the caller as the last step.
 */
#include "profile/UserData.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <iterator>
#include <limits>

namespace ym {

namespace {
struct Member {
    const char* name;
    int32_t UserData::*member;
};
constexpr Member kFields[] = {
    {"level", &UserData::level},
    {"money", &UserData::money},
    {"gift_progress", &UserData::gift_progress},
    {"gift_level", &UserData::gift_level},
    {"undo", &UserData::undo},
    {"rail", &UserData::rail},
    {"swap", &UserData::swap},
    {"unlock", &UserData::unlock},
};
// A field's enumeration value is its place here.
static_assert(std::size(kFields) == UserData::kFieldCount);
}  // namespace

int32_t UserData::value(Field field) const {
    return this->*kFields[static_cast<std::size_t>(field)].member;
}

std::string UserData::ToJson() const {
    std::string out = "{";
    for (const Member& f : kFields) {
        // Only the opening brace stands before the first field, so a longer text means that a
        // comma is due.
        if (out.size() > 1) out += ',';
        out += '"';
        out += f.name;
        out += "\":";
        out += std::to_string(this->*f.member);
    }
    out += '}';
    return out;
}

void UserData::AddCapped(int32_t& field, int32_t gain) {
    assert(gain >= 0 && "a gain, not a cost");
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    // Compared before adding, as the sum itself could overflow: with a gain of 100, a field of
    // 2147483600 is above 2147483547 and becomes 2147483647.
    field = field > top - gain ? top : field + gain;
}

bool UserData::FromJson(const std::string& text, UserData& out) {
    // With exceptions off, malformed text gives a discarded value, which is no object either: one
    // test refuses both.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return false;
    UserData read;
    for (const Member& f : kFields) {
        auto it = json.find(f.name);
        if (it == json.end()) continue;
        // A number written as 5.0 is a floating-point value to the parser, and refuses the whole
        // record.
        if (!it->is_number_integer()) return false;
        const int64_t v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        read.*f.member = static_cast<int32_t>(v);
    }
    // Levels count from 1: a record below that names no scene and would strand the player.
    if (read.level < 1) return false;
    out = read;
    return true;
}

}  // namespace ym
