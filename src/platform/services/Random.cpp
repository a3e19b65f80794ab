#include "platform/services/Random.h"

#include <cmath>

#include "platform/Engine.h"

namespace ym {

RandomSource::RandomSource(uint64_t seed) : m_Engine(seed) {}

void RandomSource::Seed(uint64_t seed) {
    m_Engine.seed(seed);
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection sampling keeps the draw exactly uniform and the same on every platform (the standard
    // distributions are not specified bit for bit).
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do {
        x = m_Engine();
    } while (x >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(x % span));
}

float RandomSource::Value() {
    // 24 random bits: every float in [0, 1) that the draw can give is equally likely.
    return static_cast<float>(m_Engine() >> 40) / static_cast<float>(1u << 24);
}

float RandomSource::Range(float minInclusive, float maxExclusive) {
    const float r = minInclusive + (maxExclusive - minInclusive) * Value();
    // The largest draws can round up to the maximum itself, which is never given.
    if (r >= maxExclusive && maxExclusive > minInclusive) return std::nextafter(maxExclusive, minInclusive);
    return r;
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Engine::Current().random().Range(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxExclusive) {
    return Engine::Current().random().Range(minInclusive, maxExclusive);
}
float Random::Value() {
    return Engine::Current().random().Value();
}
void Random::Seed(uint64_t seed) {
    Engine::Current().random().Seed(seed);
}

}  // namespace ym
