#pragma once

#include "platform/scene/Prefab.h"

namespace ym {

class SceneObject;

// The yard's particle effects as templates and builders.
class YardEffects {
public:
    // Confetti over a departing train, with its sound; placed at the height it should burst at.
    static PrefabRef ConfettiPrefab();
    // A locomotive's steam: soft white puffs rising from its chimney, playing all the time.
    static void AddChimneySmoke(SceneObject& chimney);
};

}  // namespace ym
