/*
 * Builds the confetti burst as a prefab held in a function-local static, so MakePrefab runs once,
 * on the first call, and later calls return that same prefab.
 */
#include "level/YardEffects.h"

#include "common/ElementColor.h"
#include "level/YardSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"

namespace ym {

PrefabRef YardEffects::ConfettiPrefab() {
    static const PrefabRef prefab = MakePrefab("Confetti", [](SceneObject* parent) {
        SceneObject* root = SceneObject::Create("Confetti", parent);
        root->setLocalPosition({0.0f, 3.0f, 0.0f});
        auto* particles = root->AddComponent<ParticleSystem>();
        ParticleSystem::Settings s;
        s.duration = 1.0f;
        s.looping = false;
        s.emissionRate = 0.0f;
        // The emission rate is zero, so the particles come from these two bursts: 70 at once and
        // 30 more after 0.15, 100 together, which fits under the maxParticles of 120.
        s.bursts = {{0.0f, 70}, {0.15f, 30}};
        s.startLifetime = {1.2f, 2.0f};
        s.startSpeed = {6.0f, 11.0f};
        s.startSize = {0.18f, 0.3f};
        std::vector<Vec4> colors;
        for (ElementColor c : kAllElementColors) colors.push_back(ElementColorRgba(c));
        s.startColor = ParticleSystem::StartColor::Pick(std::move(colors));
        s.gravityModifier = 0.8f;
        s.shape = ParticleSystem::Shape::Cone;
        s.angle = 35.0f;
        s.radius = 0.6f;
        // Full opacity for three quarters of a particle's life, then a fade to nothing.
        s.alphaOverLifetime = {{{0.0f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}}};
        s.maxParticles = 120;
        particles->setSettings(std::move(s));
        root->AddComponent<AudioSource>()->setClip(YardSounds::Get(YardSounds::kConfetti));
        return root;
    });
    return prefab;
}

}  // namespace ym
