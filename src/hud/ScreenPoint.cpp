/*
 * Projects the centre of a widget or box collider to the screen; the shorter overloads look up the
 * canvas or main camera first.
 */
#include "hud/ScreenPoint.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ym {

bool ScreenPoint::OfWidget(const RectTransform& widget, Vec2& point) {
    return OfWidget(widget, widget.canvas(), point);
}

bool ScreenPoint::OfWidget(const RectTransform& widget, const Canvas* canvas, Vec2& point) {
    // point stays as passed in: CoinFlights ignores the result and then uses its own zero.
    if (!canvas) return false;
    Vec3 centre(0.0f);
    // Four quarters make the corners' mean: x of 0, 0, 8, 8 gives 4.
    for (const Vec3& corner : widget.worldCorners()) centre += corner * 0.25f;
    point = Vec2(canvas->WorldToScreenPoint(centre));
    return true;
}

bool ScreenPoint::OfCollider(const BoxCollider& box, Vec2& point) {
    return OfCollider(box, Camera::main(), point);
}

bool ScreenPoint::OfCollider(const BoxCollider& box, const Camera* camera, Vec2& point) {
    // Here too point is left untouched.
    if (!camera) return false;
    point = Vec2(camera->WorldToScreenPoint(box.bounds().center()));
    return true;
}

}  // namespace ym
