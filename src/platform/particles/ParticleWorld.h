#pragma once

#include <cstdint>
#include <vector>

#include "platform/idle/Activity.h"
#include "platform/idle/AmbientMode.h"
#include "platform/services/Random.h"

namespace ym {

class ParticleSystem;

// Simulates every ParticleSystem on the CPU, once per frame on scaled time: those that play or still
// have live particles, on objects active in the hierarchy.
// Effects draw from a random source of their own, so that how many particles a frame spawns never
// changes what the game draws (and so the game's outcomes).
class ParticleWorld {
public:
    explicit ParticleWorld(uint64_t seed);

    // Ambient systems play by `ambient`: settling, they emit no more (their cycle waits, to go on
    // where it was when they wake) while their particles live out their lifetime; holding, they stand
    // still. Active when a system that is not ambient is alive; settling while an ambient particle is.
    Activity Advance(float dt, AmbientMode ambient = AmbientMode::Run);
    RandomSource& random() { return m_Random; }

private:
    std::vector<ParticleSystem*> m_Systems;  // reused every frame so that the frame allocates nothing
    RandomSource m_Random;
};

}  // namespace ym
