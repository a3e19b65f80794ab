#include "platform/particles/ParticleWorld.h"

#include "platform/core/Find.h"
#include "platform/particles/ParticleSystem.h"

namespace ym {

// A stream apart from the game's even though both come from the engine's one seed.
ParticleWorld::ParticleWorld(uint64_t seed) : m_Random(seed ^ 0x9E3779B97F4A7C15u) {}

bool ParticleWorld::Advance(float dt, bool holdAmbient) {
    // A paused game (time scale 0) freezes its effects.
    if (dt <= 0.0f) return false;
    bool alive = false;
    m_Systems.clear();
    FindAll(m_Systems);
    for (ParticleSystem* ps : m_Systems)
        if (ps->enabled() && !ps->isDestroying() && ps->isAlive()) {
            const bool ambient = ps->settings().ambient;
            alive = alive || !ambient;
            if (!(holdAmbient && ambient)) ps->Simulate(dt);
        }
    return alive;
}

}  // namespace ym
