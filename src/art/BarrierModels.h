#pragma once

#include "art/ModelKit.h"
#include "platform/render/Mesh.h"

namespace ym {

class MeshBuilder;

// The barriers across the track, the floor buttons that open them and the lever switches that
// turn them.
class BarrierModels : ModelKit {
public:
    static MeshRef BarrierPost();
    // The boom, from its pivot along +x: stripes of its colour in slot 0 and white in slot 1.
    static MeshRef BarrierArm();
    static MeshRef ButtonBase();
    static MeshRef ButtonPlate();
    static MeshRef SwitchStand();
    // The lever, up from its pivot: the knob in slot 0, the rod in slot 1.
    static MeshRef SwitchLever();
};

}  // namespace ym
