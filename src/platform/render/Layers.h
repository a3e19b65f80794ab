#pragma once

#include <cstdint>
#include <string_view>

namespace ym {

// Render layers by name. Objects carry a layer index; cameras and picking use masks of them.
class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr int kOutlines = 8;
    static constexpr uint32_t kAll = 0xFFFFFFFFu;

    // The index of a named layer ("Default", "TransparentFX", "Ignore Raycast", "UI", "Outlines"),
    // or -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    static constexpr uint32_t Mask(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    // What taps pick: every layer but "Ignore Raycast".
    static constexpr uint32_t kRaycastDefault = kAll & ~(1u << kIgnoreRaycast);
};

}  // namespace ym
