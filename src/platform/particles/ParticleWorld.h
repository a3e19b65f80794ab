#pragma once

namespace ym {

// Simulates every playing ParticleSystem on the CPU.
class ParticleWorld {
public:
    void Advance(float dt);
};

}  // namespace ym
