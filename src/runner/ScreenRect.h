#pragma once

#include "platform/math/Math.h"

namespace ym {

class SceneObject;

// Where an object shows on the screen: the rectangle round its meshes (and its active children's)
// as the main camera sees them, in points from the screen's top left, the way a screenshot reads.
// Headless runs measure the screen in points.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float bottom() const { return y + height; }

    // False when there is no main camera or nothing drawn in front of it.
    static bool Of(const SceneObject& object, ScreenRect& out);
};

}  // namespace ym
