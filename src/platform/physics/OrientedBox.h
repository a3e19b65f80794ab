#pragma once

#include <glm/mat3x3.hpp>

#include "platform/math/Math.h"

namespace ym {

// A box in world space: centre, unit axes and half extents along them.
struct OrientedBox {
    // Boxes must share at least this depth (world units) to overlap, so that boxes that merely touch
    // (railcars end to end, neighbouring sidings) do not count.
    static constexpr float kOverlapSlop = 1e-4f;

    Vec3 center{0.0f};
    glm::mat3 axes{1.0f};  // columns: the box's x, y and z axes
    Vec3 halfExtents{0.5f};

    // Exact overlap by separating axes: the boxes' face normals and the cross products of their edges.
    bool Overlaps(const OrientedBox& other, float slop = kOverlapSlop) const;
};

}  // namespace ym
