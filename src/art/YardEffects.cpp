#include "art/YardEffects.h"

#include "art/YardSounds.h"
#include "common/ElementColor.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"

namespace ym {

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
        s.bursts = {{0.0f, 90}, {0.18f, 50}};
        s.startLifetime = {1.4f, 2.2f};
        s.startSpeed = {7.0f, 12.0f};
        s.startSize = {0.26f, 0.42f};
        std::vector<Vec4> colors;
        for (ElementColor c : kAllElementColors) colors.push_back(ElementColorRgba(c));
        colors.push_back({1.0f, 1.0f, 1.0f, 1.0f});
        s.startColor = ParticleSystem::StartColor::Pick(std::move(colors));
        s.gravityModifier = 0.75f;
        s.shape = ParticleSystem::Shape::Cone;
        s.angle = 40.0f;
        s.radius = 0.8f;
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
    s.emissionRate = 3.5f;
    s.startLifetime = {1.2f, 1.8f};
    s.startSpeed = {0.6f, 1.1f};
    s.startSize = {0.22f, 0.34f};
    s.startColor = ParticleSystem::StartColor::Between({1.0f, 1.0f, 1.0f, 0.7f}, {0.86f, 0.87f, 0.9f, 0.55f});
    s.shape = ParticleSystem::Shape::Cone;
    s.angle = 14.0f;
    s.radius = 0.06f;
    s.gravityModifier = -0.04f;
    s.sizeOverLifetime = ParticleSystem::Curve{{{0.0f, 0.6f}, {1.0f, 2.6f}}};
    s.alphaOverLifetime = ParticleSystem::Curve{{{0.0f, 0.0f}, {0.15f, 1.0f}, {1.0f, 0.0f}}};
    s.maxParticles = 10;
    smoke->setSettings(std::move(s));
    smoke->setPlayOnAwake(true);
}

}  // namespace ym
