#pragma once

#include <charconv>
#include <string_view>

namespace ym {

// A number written on a command line. Only what a person writes for it is read: no '+', no spaces,
// nothing after it, nothing empty, nothing out of range; strtoull-style reading would take "" as 0
// and "-1" as the largest value.
struct NumberText {
    // A whole number from min to max; false, leaving out as it was, for anything else.
    template <class T>
    static bool ParseWhole(std::string_view text, T min, T max, T& out);
    // A finite decimal without a sign, such as "2", "0.25", ".5" or "1e-3"; false, leaving out as it
    // was, for anything else (hex, "inf", "nan", too large for a double). The caller checks the range.
    static bool ParseDecimal(std::string_view text, double& out);
};

template <class T>
bool NumberText::ParseWhole(std::string_view text, T min, T max, T& out) {
    T value{};
    // from_chars takes no '+' and no space and reports overflow; a '-' only for a signed type.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace ym
