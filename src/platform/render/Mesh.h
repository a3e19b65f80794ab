#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace ym {

// Triangle mesh data. `uv1` carries, per vertex, the average normal of every vertex at the same
// position, for drawing outlines without gaps at hard edges (MeshCalculator fills it; the renderer
// fills it itself for meshes that come without). Triangles are wound clockwise seen from the side
// their normals face.
class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv0;
    std::vector<Vec3> uv1;
    std::vector<Vec4> colors;
    std::vector<uint32_t> indices;
    // Optional index ranges (first index, index count), one per material slot: range i is drawn with
    // the renderer's material i. Without them the whole mesh is drawn with material 0.
    std::vector<std::pair<uint32_t, uint32_t>> submeshes;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace ym
