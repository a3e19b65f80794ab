/*
 * Fits a canvas of fixed reference height to its camera's view or, without a camera, to the
 * screen's pixels. The screen's aspect ratio gives the size, scaleFactor turns reference units
 * into world units, and UpdatePlacement combines both into the canvas object's transform. The ray,
 * point and matrix conversions choose between camera and overlay by the same test, so drawing and
 * presses agree with that placement.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace ym {

namespace {

// Compares component by component, so q and -q count as different although they are the same
// rotation; that costs no more than a needless update.
bool NearlyEqual(const Quat& a, const Quat& b) {
    return std::abs(a.x - b.x) < 1e-7f && std::abs(a.y - b.y) < 1e-7f && std::abs(a.z - b.z) < 1e-7f &&
           std::abs(a.w - b.w) < 1e-7f;
}

}  // namespace

// Adding or removing a canvas changes the parent rectangle of the objects under it.
Canvas::Canvas() {
    RectTransform::InvalidateLayout();
}
Canvas::~Canvas() {
    RectTransform::InvalidateLayout();
}

Camera* Canvas::camera() const {
    return m_Camera.get();
}

void Canvas::setCamera(Camera* c) {
    // Stored before the placement is worked out, since UpdatePlacement reads the new camera
    // through camera().
    m_Camera = c;
    UpdatePlacement();
}

void Canvas::setPlaneDistance(float d) {
    m_PlaneDistance = d;
    UpdatePlacement();
}

Vec2 Canvas::SizeForScreen(int width, int height) {
    // A screen without a size yet gets the reference size, which also avoids dividing by zero.
    // Otherwise 1080 x 2400 gives 1600 * 1080 / 2400 = 720 wide.
    if (width <= 0 || height <= 0) return {kReferenceWidth, kReferenceHeight};
    return {kReferenceHeight * static_cast<float>(width) / static_cast<float>(height), kReferenceHeight};
}

Vec2 Canvas::size() const {
    const ScreenState& s = Engine::Current().screen();
    return SizeForScreen(s.width, s.height);
}

RectTransform::Rect Canvas::rect() const {
    const Vec2 half = size() * 0.5f;
    return {-half, half};
}

// A perspective view is 2 * d * tan(fov / 2) high at distance d: with 90 degrees and d = 10 that
// is 20 world units, so the factor is 20 / 1600 = 0.0125. An orthographic view has the same height
// at every distance.
float Canvas::scaleFactor() const {
    if (const Camera* cam = camera()) {
        const float viewHeight =
            cam->orthographic() ? 2.0f * cam->orthographicSize()
                                : 2.0f * m_PlaneDistance * std::tan(glm::radians(cam->fieldOfView()) * 0.5f);
        return viewHeight / kReferenceHeight;
    }
    const int height = Engine::Current().screen().height;
    return height > 0 ? static_cast<float>(height) / kReferenceHeight : 1.0f;
}

// Works out position, rotation and scale in world space first, then converts them to the parent's
// space, because the setters at the end take local values.
void Canvas::UpdatePlacement() {
    Vec3 position;
    Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (const Camera* cam = camera()) {
        const SceneObject& eye = cam->sceneObject();
        rotation = eye.rotation();
        position = eye.position() + eye.forward() * m_PlaneDistance;
    } else {
        const ScreenState& s = Engine::Current().screen();
        // The rectangle is centred on the object, so the object goes to the middle of the screen.
        // At 1080 x 2400 the half size 360 x 800 times the factor 1.5 is 540 x 1200, which puts
        // the lower left corner at pixel (0, 0).
        position = {static_cast<float>(s.width) * 0.5f, static_cast<float>(s.height) * 0.5f, 0.0f};
    }
    Vec3 scale(scaleFactor());

    SceneObject& o = sceneObject();
    if (const SceneObject* parent = o.parent()) {
        position = parent->InverseTransformPoint(position);
        rotation = glm::inverse(parent->rotation()) * rotation;
        const Vec3 ps = parent->lossyScale();
        // Dividing by the parent's scale cancels it, so the canvas keeps its world size; an axis
        // the parent flattens to 0 can't be cancelled and gets 0.
        scale = {ps.x != 0.0f ? scale.x / ps.x : 0.0f, ps.y != 0.0f ? scale.y / ps.y : 0.0f,
                 ps.z != 0.0f ? scale.z / ps.z : 0.0f};
    }
    // Products of quaternions drift from unit length through rounding.
    rotation = glm::normalize(rotation);
    // Setting only what changed keeps the UI's world matrices cached while nothing moves.
    if (o.localPosition() != position) o.setLocalPosition(position);
    if (!NearlyEqual(o.localRotation(), rotation)) o.setLocalRotation(rotation);
    if (o.localScale() != scale) o.setLocalScale(scale);
}

Ray Canvas::ScreenPointToRay(const Vec2& screen) const {
    if (const Camera* cam = camera()) return cam->ScreenPointToRay(screen);
    // Overlay world units are pixels, so the ray starts at the screen point itself and runs
    // straight along +z.
    return {Vec3(screen, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
}

Vec3 Canvas::WorldToScreenPoint(const Vec3& world) const {
    if (const Camera* cam = camera()) return cam->WorldToScreenPoint(world);
    return {world.x, world.y, 0.0f};
}

Mat4 Canvas::viewProjection() const {
    if (const Camera* cam = camera()) return cam->projectionMatrix() * cam->viewMatrix();
    const ScreenState& s = Engine::Current().screen();
    // The origin is at the bottom left, and widgets may lie up to 1000 units before or behind the
    // canvas plane without being clipped.
    return glm::orthoLH_NO(0.0f, static_cast<float>(s.width), 0.0f, static_cast<float>(s.height), -1000.0f,
                           1000.0f);
}

void Canvas::OnCreate() {
    // The canvas object's own rectangle is the canvas, for code that reads it like any other.
    RectTransform* rt = sceneObject().GetOrAddComponent<RectTransform>();
    // With both anchors on one point the parent's size adds nothing, so the size delta is the
    // whole size.
    rt->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    rt->setPivot(Vec2(0.5f));
    rt->setSizeDelta(size());
    UpdatePlacement();
}

}  // namespace ym
