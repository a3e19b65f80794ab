#pragma once

#include <vector>

namespace ym {

class ParticleSystem;

// Simulates every ParticleSystem on the CPU, once per frame on scaled time: those that play or still
// have live particles, on objects active in the hierarchy.
class ParticleWorld {
public:
    void Advance(float dt);

private:
    std::vector<ParticleSystem*> m_Systems;  // reused every frame so that the frame allocates nothing
};

}  // namespace ym
