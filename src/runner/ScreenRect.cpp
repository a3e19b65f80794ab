/*
 * Measures the screen rectangle an object covers. Of() walks the object and its active descendants
 * through Grow(), which projects the corners of their mesh boxes into one shared Extent, and then
 * turns that extent into the rectangle. `out` is written on success alone.
 */
#include "runner/ScreenRect.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"

namespace ym {

namespace {

// The limits start inside out, so the first point counted sets both of them; `any` tells whether
// there was one.
struct Extent {
    Vec2 min{1e30f};
    Vec2 max{-1e30f};
    bool any = false;
};

void Grow(const SceneObject& object, const Camera& camera, Extent& extent) {
    // An inactive object hides its whole subtree, while a missing or disabled renderer skips just
    // its own mesh.
    if (!object.activeSelf()) return;
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
    if (filter && renderer && renderer->enabled() && filter->sharedMesh() &&
        !filter->sharedMesh()->vertices.empty()) {
        // The mesh's box, corner by corner: exact enough for a box-like model, and cheap.
        Vec3 lo(1e30f), hi(-1e30f);
        for (const Vec3& v : filter->sharedMesh()->vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        const Mat4& toWorld = object.localToWorld();
        // The bits of i pick the corner: i = 5, binary 101, takes hi.x, lo.y and hi.z.
        for (int i = 0; i < 8; ++i) {
            const Vec3 local((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            const Vec3 seen = camera.WorldToScreenPoint(Vec3(toWorld * Vec4(local, 1.0f)));
            if (seen.z <= camera.nearClip()) continue;
            extent.min = glm::min(extent.min, Vec2(seen));
            extent.max = glm::max(extent.max, Vec2(seen));
            extent.any = true;
        }
    }
    for (int i = 0; i < object.childCount(); ++i) Grow(*object.GetChild(i), camera, extent);
}

}  // namespace

bool ScreenRect::Of(const SceneObject& object, ScreenRect& out) {
    const Camera* camera = Camera::main();
    if (!camera || !object.activeInHierarchy()) return false;
    Extent extent;
    Grow(object, *camera, extent);
    if (!extent.any) return false;
    // Screen points count from the bottom left; the rectangle from the top left.
    const float height = static_cast<float>(Screen::height());
    out.x = extent.min.x;
    // On a screen 800 high, points from 100 to 300 up give y = 500 and a height of 200.
    out.y = height - extent.max.y;
    out.width = extent.max.x - extent.min.x;
    out.height = extent.max.y - extent.min.y;
    return true;
}

}  // namespace ym
