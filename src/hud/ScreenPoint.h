#pragma once

#include "platform/math/Math.h"

namespace ym {

class BoxCollider;
class Camera;
class Canvas;
class RectTransform;

// Where something shows on the screen, in points from the bottom left: where a tap aimed at it
// lands, where the hint's hand points, where a coin flies to.
struct ScreenPoint {
    // The centre of a widget, through its canvas; false when it is on none.
    static bool OfWidget(const RectTransform& widget, Vec2& point);
    // The same through a canvas found earlier, for what follows a widget frame after frame.
    static bool OfWidget(const RectTransform& widget, const Canvas* canvas, Vec2& point);
    // The centre of a box collider (a siding's, a locomotive's: what a tap on the yard hits) as the
    // main camera sees it; false when there is no main camera.
    static bool OfCollider(const BoxCollider& box, Vec2& point);
    // The same through a camera found earlier.
    static bool OfCollider(const BoxCollider& box, const Camera* camera, Vec2& point);
};

}  // namespace ym
