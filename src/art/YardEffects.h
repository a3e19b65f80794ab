#pragma once

#include "common/ElementColor.h"
#include "platform/math/Math.h"
#include "platform/scene/Prefab.h"

namespace ym {

class ParticleSystem;
class SceneObject;

// The yard's particle effects: templates, and the recipes that set up a particle system.
class YardEffects {
public:
    // The three systems of a bomb going off.
    enum class BlastPart { Flash = 0, Fire = 1, Smoke = 2 };

    // Confetti over a departing train, with its sound; placed at the height it should burst at.
    static PrefabRef ConfettiPrefab();
    // A locomotive's steam: soft white puffs rising from its chimney, playing all the time.
    static void AddChimneySmoke(SceneObject& chimney);
    // Quick puffs rising from a point (an angry passenger's steam), coloured from `from` to `to`.
    static void Steam(ParticleSystem& p, const Vec4& from, const Vec4& to);
    // The bomb going off: a flash, a ball of fire and a cloud of smoke, each a system of its own.
    static void Blast(ParticleSystem& p, BlastPart part);
    // A trail of golden glints behind a flying coin.
    static void Glitter(ParticleSystem& p);
    // Sparks spitting from a burning fuse.
    static void Sparks(ParticleSystem& p);
    // One shell of the winning firework: round sparks of its colour fading to white, with a few
    // falling embers, bursting `at` seconds into every round.
    static void FireworkShell(ParticleSystem& p, ElementColor shell, float at);
};

}  // namespace ym
