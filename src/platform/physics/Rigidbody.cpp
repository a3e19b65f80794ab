/*
 * Keeps what game code asks of a body until a physics step: the velocity setters store their value
 * and raise m_VelocitySet, and forces add up in m_PendingImpulse. Nothing here moves the object.
 * Creation and destruction register and unregister the body with the current world.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace ym {

void Rigidbody::setMass(float mass) {
    m_Mass = std::max(mass, 1e-6f);
}

void Rigidbody::setVelocity(const Vec3& v) {
    m_Velocity = v;
    m_VelocitySet = true;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    m_AngularVelocity = w;
    m_VelocitySet = true;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (m_IsKinematic) return;
    // Both modes end up as impulses, so calls can be mixed: a Force of 50 adds 50 x 0.02 = 1, an
    // Impulse of 1 adds the same.
    m_PendingImpulse += mode == ForceMode::Force ? force * TimeState::kFixedDeltaTime : force;
}

void Rigidbody::AddExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vec3 body = worldCenterOfMass();
    const float distance = glm::length(body - centre);
    // Negated so that a NaN radius leaves here too, as does zero, which the falloff below divides
    // by.
    if (!(radius > 0.0f) || distance >= radius) return;
    Vec3 direction = math::NormalizedOrZero(body - (centre - Vec3(0.0f, upwardsModifier, 0.0f)));
    if (direction == Vec3(0.0f)) direction = Vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (strength * (1.0f - distance / radius)), mode);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    const SceneObject& o = sceneObject();
    // The same collider the body takes as its shape.
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        const auto* c = dynamic_cast<const BoxCollider*>(o.GetComponentAt(i));
        if (c && c->participates()) return o.position() + o.rotation() * (o.lossyScale() * c->center());
    }
    return o.position();
}

void Rigidbody::OnCreate() {
    Physics::Current().Register(*this);
}
void Rigidbody::OnDestroy() {
    Physics::Current().Unregister(*this);
}

}  // namespace ym
