#pragma once

#include <vector>

#include "art/ModelKit.h"
#include "platform/render/Mesh.h"

namespace ym {

class MeshBuilder;

// The railcar, what a hidden or a locked one shows, and the locomotive.
class RollingStockModels : ModelKit {
public:
    // A boxcar: the body in slot 0, the chassis, bogies, wheels and buffers in slot 1.
    static MeshRef RailcarBody();
    static MeshRef QuestionMark();
    // The chains round a locked railcar.
    static MeshRef Chains();
    static MeshRef Locomotive();

private:
    // One oval link of a chain, centred on `centre`, long along `along`, its loop in the plane of
    // `along` and `across`.
    static void AddChainLink(MeshBuilder& b, const Vec3& centre, const Vec3& along, const Vec3& across);
    // A chain laid along a path, its links turning a quarter round one after another.
    static void AddChain(MeshBuilder& b, const std::vector<Vec3>& path, const Vec3& planeNormal);
};

}  // namespace ym
