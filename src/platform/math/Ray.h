/*
 * Pairs an origin with a unit direction, so GetPoint's distance is true length.
 */
#pragma once

#include "platform/math/Math.h"

namespace ym {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace ym
