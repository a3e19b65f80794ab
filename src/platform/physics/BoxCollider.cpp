#include "platform/physics/BoxCollider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

namespace ym {

BoxCollider::Bounds BoxCollider::bounds() const {
    const Mat4& m = sceneObject().localToWorld();
    const Vec3 center(m * Vec4(m_Center, 1.0f));
    const Vec3 half = glm::abs(m_Size) * 0.5f;
    // Each local half axis, carried to world space, adds its absolute reach on every world axis.
    const Vec3 extent =
        glm::abs(Vec3(m[0])) * half.x + glm::abs(Vec3(m[1])) * half.y + glm::abs(Vec3(m[2])) * half.z;
    return {center - extent, center + extent};
}

Vec3 BoxCollider::worldCenter() const {
    return sceneObject().TransformPoint(m_Center);
}

bool BoxCollider::participates() const {
    return enabled() && sceneObject().activeInHierarchy() && !isDestroying();
}

void BoxCollider::OnCreate() {
    Physics::Current().Register(*this);
}
void BoxCollider::OnDestroy() {
    Physics::Current().Unregister(*this);
}

}  // namespace ym
