#include "platform/particles/ParticleWorld.h"

#include "platform/core/Find.h"
#include "platform/particles/ParticleSystem.h"

namespace ym {

// A stream apart from the game's even though both come from the engine's one seed.
ParticleWorld::ParticleWorld(uint64_t seed) : m_Random(seed ^ 0x9E3779B97F4A7C15u) {}

Activity ParticleWorld::Advance(float dt, AmbientMode ambient) {
    Activity activity;
    m_Systems.clear();
    FindAll(m_Systems);
    for (ParticleSystem* ps : m_Systems) {
        if (!ps->enabled() || ps->isDestroying() || !ps->isAlive()) continue;
        if (!ps->settings().ambient) {
            // A paused game (time scale 0) freezes its effects, and frozen they change nothing.
            if (dt <= 0.0f) continue;
            activity.active = true;
            ps->Simulate(dt);
            continue;
        }
        if (ambient != AmbientMode::Hold) ps->Simulate(dt, ambient == AmbientMode::Run);
        activity.settling = activity.settling || ps->particleCount() > 0;
    }
    return activity;
}

}  // namespace ym
