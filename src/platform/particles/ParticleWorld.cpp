#include "platform/particles/ParticleWorld.h"

namespace ym {

// Placeholder until the particle module lands.
void ParticleWorld::Advance(float) {}

}  // namespace ym
