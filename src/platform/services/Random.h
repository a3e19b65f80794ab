#pragma once

#include <cstdint>
#include <random>

namespace ym {

// A seedable source of uniform random numbers. The engine holds one; tests seed it.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x59415244u);
    void Seed(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxExclusive); minInclusive when the range is empty.
    float Range(float minInclusive, float maxExclusive);
    // Uniform float in [0, 1).
    float Value();

private:
    std::mt19937_64 m_Engine;
};

// The engine's random source, for game code.
class Random {
public:
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxExclusive);
    static float Value();
    static void Seed(uint64_t seed);
};

}  // namespace ym
