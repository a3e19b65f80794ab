#pragma once

#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

class RandomSource;

// A particle effect simulated on the CPU (confetti, fireworks, smoke). Particles live in world space:
// once emitted they no longer follow the object. The pool of particles is allocated once, at the first
// Play or Emit, and reused; the ParticleWorld advances every system on scaled time in frame step 8.
class ParticleSystem : public Component {
public:
    // A value drawn uniformly between min and max for each particle.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
        Range() = default;
        Range(float value) : min(value), max(value) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
    };

    // A piecewise linear curve over a particle's normalised age (0 at birth, 1 at death); the keys are in
    // increasing time, values beyond the ends are held. Without keys it is 1 throughout.
    struct Curve {
        struct Key {
            float time = 0.0f;
            float value = 1.0f;
        };
        std::vector<Key> keys;

        static Curve Constant(float value) { return Curve{{{0.0f, value}}}; }
        static Curve Linear(float from, float to) { return Curve{{{0.0f, from}, {1.0f, to}}}; }
        float Evaluate(float t) const;
    };

    // The colour each particle starts with.
    struct StartColor {
        enum class Mode { Constant = 0, BetweenTwo = 1, OneOf = 2 };
        Mode mode = Mode::Constant;
        Vec4 a{1.0f};
        Vec4 b{1.0f};
        std::vector<Vec4> list;

        // Always `color`.
        static StartColor Single(const Vec4& color) { return {Mode::Constant, color, color, {}}; }
        // A random blend of the two, by one random weight for all four channels.
        static StartColor Between(const Vec4& from, const Vec4& to) {
            return {Mode::BetweenTwo, from, to, {}};
        }
        // One of the colours, picked at random (confetti); white when the list is empty.
        static StartColor Pick(std::vector<Vec4> colors) {
            return {Mode::OneOf, Vec4(1.0f), Vec4(1.0f), std::move(colors)};
        }
    };

    // `count` particles at once when the system's clock passes `time` (seconds into each cycle).
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };

    // Where particles are born and which way they fly, in the object's local space. Cone, hemisphere
    // and box open along the object's up axis (+y).
    enum class Shape {
        Sphere = 0,      // anywhere in a ball of `radius`, flying outwards
        Hemisphere = 1,  // the upper half of that ball
        Cone = 2,        // on a disc of `radius`, flying within `angle` degrees of up
        Box = 3,         // anywhere in a box of `boxSize` centred on the object, flying up
    };

    struct Settings {
        float duration = 5.0f;  // seconds of one emission cycle
        bool looping = true;
        std::vector<Burst> bursts;
        float emissionRate = 10.0f;  // particles per second, evenly spaced
        Range startLifetime{5.0f};
        Range startSpeed{5.0f};
        Range startSize{1.0f};
        StartColor startColor;
        float gravityModifier = 0.0f;  // times the world's gravity of 9.81 downwards
        Shape shape = Shape::Cone;
        float radius = 1.0f;
        float angle = 25.0f;
        Vec3 boxSize{1.0f};
        Curve sizeOverLifetime;   // times the start size
        Curve alphaOverLifetime;  // times the start alpha
        int maxParticles = 1000;  // the pool size; emission beyond it is dropped
        // Only livens the scene (steam, sparks): it stands still while the scene rests (AmbientRest).
        bool ambient = false;
    };

    // One live particle, as the renderer reads it.
    struct Particle {
        Vec3 position{0.0f};  // world space
        Vec3 velocity{0.0f};
        Vec4 color{1.0f};  // current, with the alpha curve applied
        Vec4 startColor{1.0f};
        float size = 1.0f;  // current diameter in world units
        float startSize = 1.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    static constexpr float kGravity = 9.81f;

    const Settings& settings() const { return m_Settings; }
    // Changing the settings keeps the live particles (the oldest beyond a smaller maxParticles are dropped).
    void setSettings(Settings settings);

    // Whether the system plays by itself when it starts.
    bool playOnAwake() const { return m_PlayOnAwake; }
    void setPlayOnAwake(bool play) { m_PlayOnAwake = play; }

    // Starts emitting from the beginning of the cycle; a system already playing goes on undisturbed.
    // With children, every ParticleSystem on the object's descendants too.
    void Play(bool withChildren = true);
    // Stops emitting; the live particles live out their lifetime.
    void Stop(bool withChildren = true);
    // Removes every live particle; emission goes on if playing.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // True from Play until Stop, or for a system that does not loop until its cycle has ended and its
    // last particle has died.
    bool isPlaying() const { return m_Playing; }
    // Whether the system is still giving out particles.
    bool isEmitting() const { return m_Emitting; }
    // Whether it plays or still has live particles.
    bool isAlive() const { return m_Playing || m_Count > 0; }
    // Seconds into the current cycle.
    float time() const { return m_Time; }

    int particleCount() const { return m_Count; }
    std::span<const Particle> particles() const { return {m_Pool.data(), static_cast<std::size_t>(m_Count)}; }

    // One simulation step of `dt` seconds; the ParticleWorld calls it.
    void Simulate(float dt);

    void OnStart() override;

private:
    void EnsurePool();
    void EmitCycleSpan(float from, float to, float frameEnd);
    void Spawn(float age);
    void ApplyCurves(Particle& p) const;
    Vec4 DrawStartColor(RandomSource& random) const;

    Settings m_Settings;
    std::vector<Particle> m_Pool;  // sized once to maxParticles; [0, m_Count) are live
    int m_Count = 0;
    float m_Time = 0.0f;
    float m_NextEmission = 0.0f;  // cycle time of the next particle from the emission rate
    bool m_Playing = false;
    bool m_Emitting = false;
    bool m_PlayOnAwake = false;
};

}  // namespace ym
