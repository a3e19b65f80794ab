/*
 * Turns the camera's settings and its object's placement into matrices and converts points between
 * world and screen. World to screen runs through both matrices; the way back works from the lens
 * settings directly, and rays are built from it. Screen size is read from the current engine on
 * each call.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/core/Find.h"

namespace ym {

Camera* Camera::main() {
    static std::vector<Camera*> cameras;  // reused so that the lookup allocates nothing
    cameras.clear();
    FindAll(cameras);
    for (Camera* c : cameras)
        if (c->enabled() && c->sceneObject().tag() == kMainCameraTag) return c;
    return nullptr;
}

float Camera::aspect() const {
    const ScreenState& s = Engine::Current().screen();
    // A screen without height counts as square, which avoids a division by zero.
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const SceneObject& o = sceneObject();
    // Scale never distorts the view.
    const Mat4 world = glm::translate(Mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (m_Orthographic) {
        const float h = m_OrthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, m_Near, m_Far);
    }
    return glm::perspectiveLH_NO(glm::radians(m_FieldOfView), a, m_Near, m_Far);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const ScreenState& s = Engine::Current().screen();
    const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    // Perspective w is the depth in front of the camera, zero for a point in the camera's own
    // plane.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const Vec3 ndc = Vec3(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(s.width),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(s.height), view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const ScreenState& s = Engine::Current().screen();
    // Pixels to -1..1: on a screen 800 wide, x = 600 gives 600 / 800 x 2 - 1 = 0.5. An empty
    // screen gives the centre.
    const float nx = s.width > 0 ? screen.x / static_cast<float>(s.width) * 2.0f - 1.0f : 0.0f;
    const float ny = s.height > 0 ? screen.y / static_cast<float>(s.height) * 2.0f - 1.0f : 0.0f;
    const float depth = screen.z;
    Vec3 local;
    if (m_Orthographic) {
        local = {nx * m_OrthographicSize * aspect(), ny * m_OrthographicSize, depth};
    } else {
        // Half the view height at depth 1; multiplying by depth widens it with distance.
        const float t = std::tan(glm::radians(m_FieldOfView) * 0.5f);
        local = {nx * t * aspect() * depth, ny * t * depth, depth};
    }
    const SceneObject& o = sceneObject();
    return o.position() + o.rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    // Two depths at the same pixel serve both projections: orthographic rays come out parallel,
    // perspective ones fan out.
    const Vec3 nearPoint = ScreenToWorldPoint(Vec3(screen, m_Near));
    const Vec3 farPoint = ScreenToWorldPoint(Vec3(screen, m_Far));
    return {nearPoint, math::NormalizedOrZero(farPoint - nearPoint)};
}

}  // namespace ym
