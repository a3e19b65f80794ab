#pragma once

#include "platform/scene/Prefab.h"

namespace ym {

class Resources;

// The templates of the yard's pieces, by resource path.
class YardPrefabs {
public:
    static constexpr const char* kStraightRail = "Prefabs/StraightRail";

    static void Register(Resources& resources);
    // One straight rail, 2 long along its local z, with its joints at its two ends and the
    // "Rail Spawn" clip; its model grows into view when it is spawned.
    static PrefabRef StraightRail();
};

}  // namespace ym
