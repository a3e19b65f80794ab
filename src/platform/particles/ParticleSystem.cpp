/*
 * Runs a particle effect on a pool of fixed size, whose first m_Count entries are the living
 * particles. Play starts an emission cycle; Simulate then ages and moves what lives, and
 * EmitCycleSpan works out which births fall within the frame and hands each to Spawn. Stop ends
 * emission but leaves living particles to later Simulate calls, while Clear removes them without
 * touching emission. Positions and velocities are kept in world space, so moving the object does
 * not drag along particles already born.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/services/Random.h"

namespace ym {

namespace {

// Keeps a looping cycle from spinning the emission loop many times in one frame.
constexpr float kMinDuration = 0.01f;
// Keeps the tangent taken in Spawn finite, as it grows without bound towards 90 degrees.
constexpr float kMaxConeAngle = 89.0f;
constexpr float kTwoPi = 6.28318530718f;

// A range with equal ends takes no number from the random source, so it does not shift the draws
// that follow.
float Draw(RandomSource& random, const ParticleSystem::Range& r) {
    return r.min == r.max ? r.min : random.Range(r.min, r.max);
}

// An even height plus an even turn about the y axis covers the sphere evenly, without bunching at
// the poles.
Vec3 RandomDirection(RandomSource& random) {
    const float y = random.Range(-1.0f, 1.0f);
    const float phi = random.Range(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {r * std::cos(phi), y, r * std::sin(phi)};
}

// The particle systems of an object's subtree (or the one alone), in a list reused between calls.
std::vector<ParticleSystem*>& Targets(ParticleSystem& self, bool withChildren) {
    // One list serves all calls, so the returned reference holds its contents just until the next
    // call; loops over it must not call Targets again.
    static std::vector<ParticleSystem*> targets;
    targets.clear();
    if (withChildren) {
        self.sceneObject().GetComponentsInChildren<ParticleSystem>(targets, true);
    } else {
        targets.push_back(&self);
    }
    return targets;
}

}  // namespace

// Keys must be in ascending time order. No keys gives 1, which leaves size and alpha unscaled.
// With keys (0, 1) and (1, 0), t = 0.25 gives 0.75; outside the keys the nearest end value holds.
float ParticleSystem::Curve::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t < b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

void ParticleSystem::setSettings(Settings settings) {
    settings.duration = std::max(settings.duration, kMinDuration);
    settings.emissionRate = std::max(settings.emissionRate, 0.0f);
    settings.maxParticles = std::max(settings.maxParticles, 0);
    settings.angle = std::clamp(settings.angle, 0.0f, kMaxConeAngle);
    m_Settings = std::move(settings);
    // Applies a new maximum to an existing pool at once; before there is one, Play or Emit will
    // size it.
    if (!m_Pool.empty()) EnsurePool();
}

void ParticleSystem::EnsurePool() {
    const auto size = static_cast<std::size_t>(m_Settings.maxParticles);
    if (m_Pool.size() != size) m_Pool.resize(size);
    // After shrinking, particles beyond the new end are gone, and the count must not point past
    // the pool.
    m_Count = std::min(m_Count, m_Settings.maxParticles);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Targets(*this, withChildren)) {
        // One still emitting goes on; one that has stopped or ended its cycle starts a new one.
        if (ps->m_Emitting) continue;
        ps->EnsurePool();
        ps->m_Playing = true;
        ps->m_Emitting = true;
        ps->m_Time = 0.0f;
        ps->m_NextEmission = 0.0f;
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* ps : Targets(*this, withChildren)) {
        ps->m_Playing = false;
        ps->m_Emitting = false;
    }
}

// Resetting the count is enough, since entries beyond it are treated as free and overwritten by
// Spawn.
void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Targets(*this, withChildren)) ps->m_Count = 0;
}

// Works without Play and leaves the cycle clock alone. The loop is bounded by count as well,
// because Spawn may reject a particle without raising m_Count.
void ParticleSystem::Emit(int count) {
    EnsurePool();
    for (int i = 0; i < count && m_Count < m_Settings.maxParticles; ++i) Spawn(0.0f);
}

void ParticleSystem::OnStart() {
    if (m_PlayOnAwake) Play(false);
}

// Living particles move before new ones are born: Spawn already advances a newborn to the end of
// the frame, so the other order would age it twice. With emit false the cycle clock stands still
// while particles go on ageing.
void ParticleSystem::Simulate(float dt, bool emit) {
    if (dt <= 0.0f) return;
    const Vec3 gravity(0.0f, -kGravity * m_Settings.gravityModifier, 0.0f);
    for (int i = 0; i < m_Count;) {
        Particle& p = m_Pool[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap, and i stays put so that it gets its own
            // update this frame. Pool order is therefore not birth order.
            p = m_Pool[static_cast<std::size_t>(--m_Count)];
            continue;
        }
        // Exact for constant acceleration, so the paths do not depend on the frame rate.
        p.position += p.velocity * dt + 0.5f * gravity * dt * dt;
        p.velocity += gravity * dt;
        ApplyCurves(p);
        ++i;
    }

    // Emission over this frame, split at the end of each cycle it crosses.
    float frameLeft = dt;
    // With a looping duration of 1, a clock at 0.9 and a frame of 0.3, the first pass emits [0.9,
    // 1.0) and the second [0, 0.2) of the new cycle.
    while (emit && m_Emitting) {
        const float start = m_Time;
        if (start + frameLeft < m_Settings.duration) {
            EmitCycleSpan(start, start + frameLeft, start + frameLeft);
            m_Time = start + frameLeft;
            break;
        }
        EmitCycleSpan(start, m_Settings.duration, start + frameLeft);
        frameLeft -= m_Settings.duration - start;
        if (m_Settings.looping) {
            m_Time = 0.0f;
            // Carries the overshoot into the next cycle to keep the spacing even: with a duration
            // of 1 and an interval of 0.3, a next emission at 1.2 becomes 0.2.
            m_NextEmission = std::max(0.0f, m_NextEmission - m_Settings.duration);
        } else {
            m_Time = m_Settings.duration;
            m_Emitting = false;
        }
        if (frameLeft <= 0.0f) break;
    }

    // An effect counts as playing until its last particle has died, not just until emission ends.
    if (!m_Emitting && m_Count == 0) m_Playing = false;
}

// Emits what falls in [from, to) of the cycle; `frameEnd` (in the same cycle's time) is where the frame
// ends, so each particle starts as old as the part of the frame it has already lived.
void ParticleSystem::EmitCycleSpan(float from, float to, float frameEnd) {
    for (const Burst& burst : m_Settings.bursts) {
        // The half-open span makes a burst on a boundary between two frames fire once, in the
        // later one.
        if (burst.time < from || burst.time >= to) continue;
        for (int i = 0; i < burst.count && m_Count < m_Settings.maxParticles; ++i)
            Spawn(frameEnd - burst.time);
    }
    if (m_Settings.emissionRate <= 0.0f) {
        m_NextEmission = to;
        return;
    }
    const float interval = 1.0f / m_Settings.emissionRate;
    // Births due before this span are not made up for, so a raised rate releases no backlog.
    m_NextEmission = std::max(m_NextEmission, from);
    while (m_NextEmission < to) {
        // With to at 1.0, the next emission at 0.35 and an interval of 0.1, seven steps lead to
        // 1.05, the same beat as if each particle had been spawned.
        if (m_Count >= m_Settings.maxParticles) {
            // A full pool drops the rest of this span's particles without drawing them one by one.
            m_NextEmission += std::ceil((to - m_NextEmission) / interval) * interval;
            break;
        }
        Spawn(frameEnd - m_NextEmission);
        m_NextEmission += interval;
    }
}

// Fills the first free entry, which becomes a living particle just when m_Count is raised at the
// end; the early returns leave it free.
void ParticleSystem::Spawn(float age) {
    if (m_Count >= static_cast<int>(m_Pool.size())) return;
    Particle& p = m_Pool[static_cast<std::size_t>(m_Count)];
    RandomSource& random = Engine::Current().particles().random();
    p.lifetime = Draw(random, m_Settings.startLifetime);
    // Drops particles that would already be dead by the frame's end, and guarantees ApplyCurves a
    // lifetime above zero to divide by.
    if (p.lifetime <= 0.0f || age >= p.lifetime) return;
    const float speed = Draw(random, m_Settings.startSpeed);
    p.startSize = std::max(0.0f, Draw(random, m_Settings.startSize));
    p.startColor = DrawStartColor(random);

    Vec3 local(0.0f);
    Vec3 direction(0.0f, 1.0f, 0.0f);
    const float radius = std::max(m_Settings.radius, 0.0f);
    switch (m_Settings.shape) {
        case Shape::Sphere:
        case Shape::Hemisphere:
            direction = RandomDirection(random);
            if (m_Settings.shape == Shape::Hemisphere) direction.y = std::abs(direction.y);
            // The cube root spreads the births evenly through the ball's volume.
            local = direction * (radius * std::cbrt(random.Value()));
            break;
        case Shape::Cone: {
            // The square root spreads births evenly over the disc's area; a plain random radius
            // would crowd the centre.
            const float r = std::sqrt(random.Value());
            const float theta = random.Range(0.0f, kTwoPi);
            const float dx = r * std::cos(theta);
            const float dz = r * std::sin(theta);
            // Particles from the rim lean out by the full angle, those from the centre fly straight up.
            const float spread = std::tan(glm::radians(m_Settings.angle));
            local = Vec3(dx * radius, 0.0f, dz * radius);
            direction = glm::normalize(Vec3(dx * spread, 1.0f, dz * spread));
            break;
        }
        // The direction keeps its default, so particles from a box leave along the object's up
        // axis.
        case Shape::Box: {
            const float x = random.Value() - 0.5f;
            const float y = random.Value() - 0.5f;
            const float z = random.Value() - 0.5f;
            local = Vec3(x, y, z) * m_Settings.boxSize;
            break;
        }
    }

    const SceneObject& object = sceneObject();
    const Vec3 gravity(0.0f, -kGravity * m_Settings.gravityModifier, 0.0f);
    // The direction is only rotated, so the object's scale does not alter the speed.
    p.velocity = object.TransformDirection(direction) * speed;
    // Uses the velocity at birth, so gravity may be added to the velocity only after this line.
    p.position = object.TransformPoint(local) + p.velocity * age + 0.5f * gravity * age * age;
    p.velocity += gravity * age;
    p.age = age;
    ApplyCurves(p);
    ++m_Count;
}

// Works from the start values, not the current ones, so repeated calls do not compound. Size may
// grow beyond its start value, but alpha can only be reduced.
void ParticleSystem::ApplyCurves(Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = p.startSize * std::max(0.0f, m_Settings.sizeOverLifetime.Evaluate(t));
    p.color = p.startColor;
    p.color.w *= std::clamp(m_Settings.alphaOverLifetime.Evaluate(t), 0.0f, 1.0f);
}

Vec4 ParticleSystem::DrawStartColor(RandomSource& random) const {
    const StartColor& c = m_Settings.startColor;
    switch (c.mode) {
        case StartColor::Mode::Constant:
            return c.a;
        case StartColor::Mode::BetweenTwo:
            // One random number blends all four channels, so the colour lies on the straight line
            // between a and b.
            return glm::mix(c.a, c.b, random.Value());
        case StartColor::Mode::OneOf:
            // With no entry to pick, the particle is opaque white.
            if (c.list.empty()) return Vec4(1.0f);
            return c.list[static_cast<std::size_t>(random.Range(0, static_cast<int>(c.list.size())))];
    }
    return c.a;
}

}  // namespace ym
