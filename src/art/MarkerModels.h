#pragma once

#include "art/ModelKit.h"
#include "platform/render/Mesh.h"

namespace ym {

class MeshBuilder;

// What marks places of the yard: a siding's tap area, an empty slot, the tutorial's pointer.
class MarkerModels : ModelKit {
public:
    // A frame of `band` along a rounded rectangle, over a fill, with its own alpha each.
    static MeshRef Frame(const char* name, const Vec2& size, float radius, float band, float y,
                         float fillAlpha, bool dashed);
    static MeshRef EmptyMarker();
    // The tutorial's pointer: a thick arrow pointing down (-y) with its face towards -z, ringed in
    // white so that it reads over railcars of every colour.
    static MeshRef Pointer();
};

}  // namespace ym
