#pragma once

#include <array>
#include <string_view>

#include <glm/vec4.hpp>

namespace ym {

// The colour of railcars, passengers, keys, locks, barriers and floor buttons; elements match by equal
// colour. The values are the ones level files and saved data rely on.
enum class ElementColor {
    Blue = 0,
    Brown = 1,
    Cyan = 2,
    Green = 3,
    Pink = 4,
    Purple = 5,
    Yellow = 6,
    Red = 7,
    Turquoise = 8
};

inline constexpr int kElementColorCount = 9;

// Every colour in value order, for loops and tables.
inline constexpr std::array<ElementColor, kElementColorCount> kAllElementColors = {
    ElementColor::Blue,   ElementColor::Brown, ElementColor::Cyan,
    ElementColor::Green,  ElementColor::Pink,  ElementColor::Purple,
    ElementColor::Yellow, ElementColor::Red,   ElementColor::Turquoise};

// The lower-case name used in level files and reports ("blue", ...); "unknown" for a value outside the
// enumeration.
std::string_view ElementColorName(ElementColor color);

// Reads a name written by ElementColorName. Only the exact lower-case names are accepted; on failure
// `out` is left unchanged and false is returned.
bool ParseElementColor(std::string_view name, ElementColor& out);

// The colour as drawn (linear RGBA, alpha 1): bright, and distinct enough from each other to tell apart
// at a glance on a small screen. Mid grey for a value outside the enumeration.
glm::vec4 ElementColorRgba(ElementColor color);

}  // namespace ym
