/*
 * Turns fixed numbers into particle system settings. Each recipe fills a fresh settings object and
 * hands it over whole, so fields it leaves out keep their defaults. Confetti is a shared template
 * carrying its own sound and chimney smoke adds a system to the object it is given, while the
 * other recipes set up a system the caller supplies. One-shot effects emit through bursts alone,
 * and particle caps are matched to what the bursts or the emission rate can have alive at once.
 */
#include "art/YardEffects.h"

#include "art/YardSounds.h"
#include "common/ElementColor.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/particles/ParticleSystem.h"

namespace ym {

// The template is made on the first call and kept in a static, so later calls return the same one.
PrefabRef YardEffects::ConfettiPrefab() {
    static const PrefabRef prefab = MakePrefab("Confetti", [](SceneObject* parent) {
        SceneObject* root = SceneObject::Create("Confetti", parent);
        root->setLocalPosition({0.0f, 3.0f, 0.0f});
        auto* particles = root->AddComponent<ParticleSystem>();
        // Two bursts of paper squares in every railcar colour, thrown up and fluttering down.
        ParticleSystem::Settings s;
        s.duration = 1.0f;
        s.looping = false;
        s.emissionRate = 0.0f;
        // The bursts add up to the cap of 140 below. The first 90 squares live at least 1.4 s, so
        // they are still there when the other 50 come at 0.18 s; raise the cap along with the
        // bursts.
        s.bursts = {{0.0f, 90}, {0.18f, 50}};
        s.startLifetime = {1.4f, 2.2f};
        s.startSpeed = {7.0f, 12.0f};
        s.startSize = {0.26f, 0.42f};
        // Built from the list of element colours, so a colour added there shows up here too, with
        // white as one more choice.
        std::vector<Vec4> colors;
        for (ElementColor c : kAllElementColors) colors.push_back(ElementColorRgba(c));
        colors.push_back({1.0f, 1.0f, 1.0f, 1.0f});
        s.startColor = ParticleSystem::StartColor::Pick(std::move(colors));
        s.gravityModifier = 0.75f;
        s.shape = ParticleSystem::Shape::Cone;
        s.angle = 40.0f;
        s.radius = 0.8f;
        // Squares stay opaque for the first 80% of their life: one that lives 2 s starts to fade
        // at 1.6 s.
        s.alphaOverLifetime = {{{0.0f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}}};
        s.maxParticles = 140;
        particles->setSettings(std::move(s));
        root->AddComponent<AudioSource>()->setClip(YardSounds::Get(YardSounds::kConfetti));
        return root;
    });
    return prefab;
}

void YardEffects::AddChimneySmoke(SceneObject& chimney) {
    auto* smoke = chimney.AddComponent<ParticleSystem>();
    ParticleSystem::Settings s;
    s.duration = 1.0f;
    s.looping = true;
    // At 3.5 puffs a second, each living at most 1.8 s, about 6 are alive at once, within the cap
    // of 10.
    s.emissionRate = 3.5f;
    s.startLifetime = {1.2f, 1.8f};
    s.startSpeed = {0.6f, 1.1f};
    s.startSize = {0.22f, 0.34f};
    s.startColor = ParticleSystem::StartColor::Between({1.0f, 1.0f, 1.0f, 0.7f}, {0.86f, 0.87f, 0.9f, 0.55f});
    s.shape = ParticleSystem::Shape::Cone;
    s.angle = 14.0f;
    s.radius = 0.06f;
    // Negative gravity keeps the puffs drifting upwards.
    s.gravityModifier = -0.04f;
    s.sizeOverLifetime = ParticleSystem::Curve{{{0.0f, 0.6f}, {1.0f, 2.6f}}};
    // Starts at 0 so that a puff fades in at the chimney's mouth instead of popping up.
    s.alphaOverLifetime = ParticleSystem::Curve{{{0.0f, 0.0f}, {0.15f, 1.0f}, {1.0f, 0.0f}}};
    s.maxParticles = 10;
    s.ambient = true;
    smoke->setSettings(std::move(s));
    smoke->setPlayOnAwake(true);
}

void YardEffects::Steam(ParticleSystem& p, const Vec4& from, const Vec4& to) {
    ParticleSystem::Settings s;
    s.duration = 0.6f;
    s.looping = false;
    s.emissionRate = 0.0f;
    // 16 puffs in all, under the cap of 20. The last burst comes at 0.3 s, inside the 0.6 s
    // duration, and its puffs are gone by about 1.2 s.
    s.bursts = {{0.0f, 7}, {0.15f, 5}, {0.3f, 4}};
    s.startLifetime = {0.6f, 0.9f};
    s.startSpeed = {1.2f, 2.2f};
    s.startSize = {0.2f, 0.34f};
    s.startColor = ParticleSystem::StartColor::Between(from, to);
    s.shape = ParticleSystem::Shape::Cone;
    s.angle = 40.0f;
    s.radius = 0.12f;
    s.gravityModifier = -0.15f;
    s.sizeOverLifetime = ParticleSystem::Curve{{{0.0f, 0.5f}, {0.3f, 1.2f}, {1.0f, 1.9f}}};
    s.alphaOverLifetime = ParticleSystem::Curve{{{0.0f, 1.0f}, {0.6f, 0.8f}, {1.0f, 0.0f}}};
    s.maxParticles = 20;
    p.setSettings(std::move(s));
}

// Sets up one part per call, and a second call on the same system replaces the first. A whole
// explosion therefore takes three systems, one for each part.
void YardEffects::Blast(ParticleSystem& p, BlastPart part) {
    ParticleSystem::Settings s;
    s.duration = 1.0f;
    s.looping = false;
    s.emissionRate = 0.0f;
    // A starting point for the parts; the smoke overrides it below. A new part needs a case of its
    // own, or it gets nothing beyond these shared values.
    s.shape = ParticleSystem::Shape::Sphere;
    switch (part) {
        case BlastPart::Flash:
            s.bursts = {{0.0f, 8}};
            s.startLifetime = {0.2f, 0.3f};
            s.startSpeed = {0.5f, 1.5f};
            s.startSize = {4.0f, 5.5f};
            s.startColor = ParticleSystem::StartColor::Single({1.0f, 0.97f, 0.82f, 1.0f});
            s.radius = 0.3f;
            s.sizeOverLifetime = ParticleSystem::Curve::Linear(0.5f, 1.5f);
            s.alphaOverLifetime = ParticleSystem::Curve::Linear(1.0f, 0.0f);
            s.maxParticles = 8;
            break;
        case BlastPart::Fire:
            // 60 and 24 make up the cap of 84. The shortest flame lasts 0.5 s, so both bursts are
            // alive together from 0.06 s on.
            s.bursts = {{0.0f, 60}, {0.06f, 24}};
            s.startLifetime = {0.5f, 0.9f};
            s.startSpeed = {4.0f, 11.0f};
            s.startSize = {0.9f, 1.6f};
            s.startColor =
                ParticleSystem::StartColor::Between({1.0f, 0.9f, 0.35f, 1.0f}, {1.0f, 0.32f, 0.08f, 1.0f});
            s.radius = 0.5f;
            s.gravityModifier = -0.1f;
            s.sizeOverLifetime = ParticleSystem::Curve{{{0.0f, 0.6f}, {0.2f, 1.4f}, {1.0f, 0.5f}}};
            s.alphaOverLifetime = ParticleSystem::Curve{{{0.0f, 1.0f}, {0.6f, 0.9f}, {1.0f, 0.0f}}};
            s.maxParticles = 84;
            break;
        case BlastPart::Smoke:
            // Starts after both fire bursts and fades in, so the smoke does not hide the flash at
            // the start.
            s.bursts = {{0.08f, 40}};
            s.startLifetime = {1.4f, 2.2f};
            s.startSpeed = {2.0f, 5.5f};
            s.startSize = {1.1f, 1.9f};
            s.startColor =
                ParticleSystem::StartColor::Between({0.2f, 0.2f, 0.23f, 0.85f}, {0.48f, 0.46f, 0.44f, 0.75f});
            s.shape = ParticleSystem::Shape::Hemisphere;
            s.radius = 0.8f;
            s.gravityModifier = -0.12f;
            s.sizeOverLifetime = ParticleSystem::Curve{{{0.0f, 0.6f}, {1.0f, 2.4f}}};
            s.alphaOverLifetime = ParticleSystem::Curve{{{0.0f, 0.0f}, {0.1f, 1.0f}, {1.0f, 0.0f}}};
            s.maxParticles = 40;
            break;
    }
    p.setSettings(std::move(s));
}

void YardEffects::Glitter(ParticleSystem& p) {
    ParticleSystem::Settings s;
    s.duration = 1.0f;
    s.looping = true;
    // 40 glints a second living up to 0.5 s make at most about 20 at once, within the cap of 24.
    s.emissionRate = 40.0f;
    s.startLifetime = {0.3f, 0.5f};
    s.startSpeed = {0.1f, 0.5f};
    s.startSize = {0.12f, 0.22f};
    s.startColor = ParticleSystem::StartColor::Between({1.0f, 0.86f, 0.3f, 1.0f}, {1.0f, 1.0f, 0.8f, 1.0f});
    s.shape = ParticleSystem::Shape::Sphere;
    s.radius = 0.2f;
    s.sizeOverLifetime = ParticleSystem::Curve::Linear(1.0f, 0.2f);
    s.alphaOverLifetime = ParticleSystem::Curve::Linear(1.0f, 0.0f);
    s.maxParticles = 24;
    p.setSettings(std::move(s));
}

void YardEffects::Sparks(ParticleSystem& p) {
    ParticleSystem::Settings s;
    s.duration = 1.0f;
    s.looping = true;
    // 18 sparks a second living up to 0.45 s make about 8 at once, half the cap.
    s.emissionRate = 18.0f;
    s.startLifetime = {0.25f, 0.45f};
    s.startSpeed = {0.8f, 1.6f};
    s.startSize = {0.06f, 0.1f};
    s.startColor = ParticleSystem::StartColor::Between({1.0f, 0.95f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.12f, 1.0f});
    s.shape = ParticleSystem::Shape::Cone;
    s.angle = 70.0f;
    s.radius = 0.03f;
    s.gravityModifier = 0.6f;
    s.alphaOverLifetime = ParticleSystem::Curve::Linear(1.0f, 0.0f);
    s.maxParticles = 16;
    s.ambient = true;
    p.setSettings(std::move(s));
}

// `at` has to lie within the 1.6 s round. Shells given different values go off in turn: one with
// 0.4 bursts at 0.4 s, 2.0 s, 3.6 s and so on.
void YardEffects::FireworkShell(ParticleSystem& p, ElementColor shell, float at) {
    ParticleSystem::Settings s;
    s.duration = 1.6f;
    s.looping = true;
    s.emissionRate = 0.0f;
    s.bursts = {{at, 70}};
    // No spark outlives 1.3 s, less than a round, so the old sparks are gone before the next burst
    // and a cap of one burst is enough.
    s.startLifetime = {0.9f, 1.3f};
    s.startSpeed = {5.5f, 7.0f};
    s.startSize = {0.28f, 0.42f};
    const Vec4 color = ElementColorRgba(shell);
    // The second colour lies 70% of the way to white, so a channel of 0.2 becomes 0.76. Each spark
    // gets its tint between the two when it is born.
    s.startColor = ParticleSystem::StartColor::Between(color, glm::mix(color, Vec4(1.0f), 0.7f));
    s.gravityModifier = 0.3f;
    s.shape = ParticleSystem::Shape::Sphere;
    s.radius = 0.15f;
    s.sizeOverLifetime = ParticleSystem::Curve{{{0.0f, 1.4f}, {0.2f, 1.0f}, {1.0f, 0.35f}}};
    s.alphaOverLifetime = {{{0.0f, 1.0f}, {0.65f, 0.9f}, {1.0f, 0.0f}}};
    s.maxParticles = 70;
    p.setSettings(std::move(s));
}

}  // namespace ym
