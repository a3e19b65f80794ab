#pragma once

#include "art/ModelKit.h"
#include "platform/render/Mesh.h"

namespace ym {

class MeshBuilder;

// What railcars carry: keys, padlocks and bombs with their clocks, made larger than life
// (YardArt::kCarriedScale) so that they read on a phone.
class CarriedModels : ModelKit {
public:
    // A key (slot 0, its colour) with a white rim behind it (slot 1).
    static MeshRef Key();
    static MeshRef LockBody();
    static MeshRef LockShackle();
    static MeshRef Keyhole();
    static MeshRef BombBody();
    static MeshRef BombSpark();
    static MeshRef BombClock();
    static MeshRef ClockHand();

private:
    // The key's shape, upright in the x-y plane, facing the front (-z).
    static void AddKeyShape(MeshBuilder& b, float grow, float z, bool details);
};

}  // namespace ym
