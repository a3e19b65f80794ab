#pragma once

#include <vector>

#include "art/ModelKit.h"
#include "levelfile/TrackLayout.h"
#include "platform/render/Mesh.h"

namespace ym {

class MeshBuilder;

// What lies around a yard, painted.
class SceneryModels : ModelKit {
public:
    // Standing: trees, bushes and rocks beyond the yard's bounds, clear of the ground the extra-rail
    // pieces may take below the lead (they cast shadows), as a mesh per tile of ground. Else one mesh
    // of what lies flat: the tracks the locomotives leave by, buffer stops at the ends of the lead,
    // tufts of grass and flowers.
    static std::vector<MeshRef> Setting(const TrackLayout& layout, bool standing);
};

}  // namespace ym
