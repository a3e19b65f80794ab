#pragma once

#include "platform/scene/Prefab.h"

namespace ym {

class SceneObject;

// The yard's particle effects as templates and builders.
class YardEffects {
public:
    // Confetti over a departing train, with its sound; placed at the height it should burst at.
    static PrefabRef ConfettiPrefab();
};

}  // namespace ym
