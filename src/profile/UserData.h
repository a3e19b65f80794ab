#pragma once

#include <cstdint>
#include <string>

namespace ym {

// The player profile: the only state that outlives a level. Stored as a compact JSON object of
// these eight fields, in this order.
struct UserData {
    // Names one of the fields, for those who show it (the profile tells them when it changes).
    enum class Field {
        level = 0,
        money = 1,
        gift_progress = 2,
        gift_level = 3,
        undo = 4,
        rail = 5,
        swap = 6,
        unlock = 7
    };
    static constexpr int kFieldCount = 8;

    int32_t level = 1;          // the level the player is on (1-based)
    int32_t money = 0;          // coin balance
    int32_t gift_progress = 0;  // fill of the gift, 0 to 10
    int32_t gift_level = 1;     // number of the next gift: odd gives a booster, even coins
    int32_t undo = 0;
    int32_t rail = 0;
    int32_t swap = 0;
    int32_t unlock = 0;

    bool operator==(const UserData&) const = default;
    int32_t value(Field field) const;

    // {"level":1,"money":0,...} with no white space, fields in declaration order.
    std::string ToJson() const;
    // Reads a stored record. Members that are missing keep their defaults; false (and `out`
    // untouched) when the text is not a JSON object, a member is not a 32-bit integer, or the level
    // is below 1.
    static bool FromJson(const std::string& text, UserData& out);
    // Adds a gain (0 or more) to a field, stopping at the largest 32-bit value: a stored profile may hold any
    // value, and a sum past the top must not wrap round to a negative balance.
    static void AddCapped(int32_t& field, int32_t gain);
};

}  // namespace ym
