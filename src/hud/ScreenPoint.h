#pragma once

#include "platform/math/Math.h"

namespace ym {

class RectTransform;

// Where something shows on the screen, in points from the bottom left: where a tap aimed at it
// lands, where the hint's hand points, where a coin flies to.
struct ScreenPoint {
    // The centre of a widget, through its canvas; false when it is on none.
    static bool OfWidget(const RectTransform& widget, Vec2& point);
};

}  // namespace ym
