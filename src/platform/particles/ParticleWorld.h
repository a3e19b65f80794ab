#pragma once

#include <cstdint>
#include <vector>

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

    // With `holdAmbient`, ambient systems stand still, their particles in the air (the scene rests).
    // True when a system that is not ambient is alive.
    bool Advance(float dt, bool holdAmbient = false);
    RandomSource& random() { return m_Random; }

private:
    std::vector<ParticleSystem*> m_Systems;  // reused every frame so that the frame allocates nothing
    RandomSource m_Random;
};

}  // namespace ym
