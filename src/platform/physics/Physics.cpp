#include "platform/physics/Physics.h"

#include "platform/physics/BoxCollider.h"

namespace ym {

// Placeholder until the Bullet world lands.
Physics::Physics() = default;
Physics::~Physics() = default;
void Physics::Step(float) {}
bool Physics::Raycast(const Ray&, float, RaycastHit&, uint32_t) const { return false; }

BoxCollider::Bounds BoxCollider::bounds() const { return {}; }

}  // namespace ym
