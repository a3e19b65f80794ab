#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

namespace detail {
struct BodyEntry;
}

// A simulated body. It takes its object's BoxCollider as its shape (or a small default box when the
// object has none) and, from the first physics step after it was added, moves its object: the
// object's world position and rotation follow the simulation after every step. Setting the object's
// placement from code between steps moves the body there (keeping its velocity). A kinematic body
// is not simulated: it follows its object and pushes the bodies in its way. A disabled body, or one
// on an inactive object, is out of the simulation and leaves its object alone.
class Rigidbody : public Component {
public:
    enum class ForceMode {
        Force = 0,    // a force applied over one physics step: impulse = force x 0.02 s
        Impulse = 1,  // an impulse, applied at once in the next step
    };

    // A body without a collider gets a cube of this edge.
    static constexpr float kDefaultBoxSize = 0.1f;

    float mass() const { return m_Mass; }
    // Masses at or below zero are taken as a tiny positive one: a body always moves.
    void setMass(float mass);
    bool useGravity() const { return m_UseGravity; }
    void setUseGravity(bool use) { m_UseGravity = use; }
    bool isKinematic() const { return m_IsKinematic; }
    void setIsKinematic(bool kinematic) { m_IsKinematic = kinematic; }

    // World velocities as of the last physics step, or as last set.
    const Vec3& velocity() const { return m_Velocity; }
    void setVelocity(const Vec3& v);
    // Radians per second about each world axis.
    const Vec3& angularVelocity() const { return m_AngularVelocity; }
    void setAngularVelocity(const Vec3& w);

    // Pushes through the centre of mass in the next physics step. Kinematic bodies ignore forces.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from `centre` (direction from the centre to the body's centre, straight up when
    // they coincide), of strength x (1 - distance / radius): nothing at or beyond the radius. A
    // positive upwardsModifier takes the direction from that far below the centre, lifting the body.
    void AddExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // The body's centre in world space: its collider's centre, or its object's position.
    Vec3 worldCenterOfMass() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class Physics;

    float m_Mass = 1.0f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    Vec3 m_Velocity{0.0f};
    Vec3 m_AngularVelocity{0.0f};
    Vec3 m_PendingImpulse{0.0f};
    bool m_VelocitySet = false;  // set from code since the last step: the simulation takes it over
    detail::BodyEntry* m_Entry = nullptr;
};

}  // namespace ym
