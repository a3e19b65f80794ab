#include "common/ElementColor.h"

namespace ym {

namespace {

struct ColorInfo {
    std::string_view name;
    glm::vec4 rgba;
};

// Neighbouring hues (blue, cyan, turquoise, green) are kept apart in lightness as well as hue, so that they
// stay distinguishable under the scene's lighting and for most colour-blind players.
const std::array<ColorInfo, kElementColorCount> kColors = {{
    {"blue", glm::vec4(0.16f, 0.40f, 0.95f, 1.0f)},
    {"brown", glm::vec4(0.54f, 0.32f, 0.16f, 1.0f)},
    {"cyan", glm::vec4(0.40f, 0.90f, 1.00f, 1.0f)},
    {"green", glm::vec4(0.36f, 0.80f, 0.18f, 1.0f)},
    {"pink", glm::vec4(1.00f, 0.52f, 0.78f, 1.0f)},
    {"purple", glm::vec4(0.56f, 0.28f, 0.86f, 1.0f)},
    {"yellow", glm::vec4(1.00f, 0.84f, 0.10f, 1.0f)},
    {"red", glm::vec4(0.90f, 0.14f, 0.14f, 1.0f)},
    {"turquoise", glm::vec4(0.04f, 0.60f, 0.54f, 1.0f)},
}};

bool InRange(ElementColor color) {
    const int i = static_cast<int>(color);
    return i >= 0 && i < kElementColorCount;
}

}  // namespace

std::string_view ElementColorName(ElementColor color) {
    return InRange(color) ? kColors[static_cast<std::size_t>(color)].name : "unknown";
}

bool ParseElementColor(std::string_view name, ElementColor& out) {
    for (std::size_t i = 0; i < kColors.size(); ++i) {
        if (kColors[i].name == name) {
            out = static_cast<ElementColor>(i);
            return true;
        }
    }
    return false;
}

glm::vec4 ElementColorRgba(ElementColor color) {
    return InRange(color) ? kColors[static_cast<std::size_t>(color)].rgba : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
}

}  // namespace ym
