#pragma once

#include <memory>

#include "platform/math/Ray.h"
#include "platform/render/Layers.h"

namespace ym {

class BoxCollider;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

// The physics world (Bullet underneath). Owned by the Engine; stepped at a fixed 0.02 s.
class Physics {
public:
    Physics();
    ~Physics();

    // One fixed step: colliders follow their transforms, bodies move, trigger-enter contacts are
    // delivered once per new overlap to both sides.
    void Step(float dt);

    // The nearest enabled collider of an active object hit by the ray within maxDistance, whose
    // object's layer is in layerMask ("Ignore Raycast" is left out by default).
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = Layers::kRaycastDefault) const;
};

}  // namespace ym
