/*
 * Looks layers up by name or index in one small fixed table, and reads the screen size from the
 * current engine.
 */
#include "platform/render/Layers.h"

#include <array>

#include "platform/Engine.h"

namespace ym {

namespace {
struct Named {
    int layer;
    std::string_view name;
};
// Both lookups scan this table, so a layer missing here has neither name nor index for them.
constexpr std::array<Named, 5> kLayers{{{Layers::kDefault, "Default"},
                                        {Layers::kTransparentFX, "TransparentFX"},
                                        {Layers::kIgnoreRaycast, "Ignore Raycast"},
                                        {Layers::kUI, "UI"},
                                        {Layers::kOutlines, "Outlines"}}};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    for (const auto& l : kLayers)
        if (l.name == name) return l.layer;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    for (const auto& l : kLayers)
        if (l.layer == layer) return l.name;
    // An index without an entry, such as 3, gives an empty name.
    return {};
}

int Screen::width() {
    return Engine::Current().screen().width;
}
int Screen::height() {
    return Engine::Current().screen().height;
}

}  // namespace ym
