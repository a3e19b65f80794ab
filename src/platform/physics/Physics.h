#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/Ray.h"
#include "platform/render/Layers.h"

namespace ym {

class BoxCollider;
class Rigidbody;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

// The physics world (Bullet underneath). Owned by the Engine; stepped at a fixed 0.02 s. Colliders
// and bodies register themselves at creation and leave at destruction; every step reads their
// current state, so game code just edits components and transforms.
class Physics {
public:
    static constexpr float kGravity = -9.81f;  // along y

    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The current engine's world.
    static Physics& Current();

    // One fixed step: colliders follow their transforms, bodies move (exactly one simulation step of
    // dt) and their objects follow them, then trigger-enter contacts are delivered once per new
    // overlap to both sides: OnTriggerEnter(other) on every enabled component of the first
    // collider's object, then of the second's, pairs in the order of the colliders' creation.
    void Step(float dt);

    // The nearest enabled collider of an active object hit by the ray within maxDistance, whose
    // object's layer is in layerMask ("Ignore Raycast" is left out by default). Triggers are hit
    // too. Colliders are taken where their transforms are now, not as of the last step.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = Layers::kRaycastDefault) const;

    // Number of colliders and bodies registered (for tests and tools).
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

private:
    friend class BoxCollider;
    friend class Rigidbody;
    struct Impl;

    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    std::unique_ptr<Impl> m_Impl;
};

}  // namespace ym
