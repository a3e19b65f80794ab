#pragma once

#include "art/ModelKit.h"
#include "platform/render/Mesh.h"

namespace ym {

class MeshBuilder;

// The passengers who wait beside the rails, the plate their colour's symbol floats on, and the coin
// they pay.
class PassengerModels : ModelKit {
public:
    // Shirt and arms in slot 0, legs in slot 1; the head (skin, hair) and the waving arm (hanging
    // down from its shoulder) apart.
    static MeshRef PassengerBody();
    static MeshRef PassengerHead();
    static MeshRef PassengerArm();
    // The round plate a floating symbol sits on.
    static MeshRef Badge();
    static MeshRef Coin();
};

}  // namespace ym
