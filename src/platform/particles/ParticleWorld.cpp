#include "platform/particles/ParticleWorld.h"

#include "platform/core/Find.h"
#include "platform/particles/ParticleSystem.h"

namespace ym {

// A stream apart from the game's even though both come from the engine's one seed.
ParticleWorld::ParticleWorld(uint64_t seed) : m_Random(seed ^ 0x9E3779B97F4A7C15u) {}

void ParticleWorld::Advance(float dt) {
    // A paused game (time scale 0) freezes its effects.
    if (dt <= 0.0f) return;
    m_Systems.clear();
    FindAll(m_Systems);
    for (ParticleSystem* ps : m_Systems)
        if (ps->enabled() && !ps->isDestroying() && ps->isAlive()) ps->Simulate(dt);
}

}  // namespace ym
