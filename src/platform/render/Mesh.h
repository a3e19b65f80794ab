#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace ym {

// Triangle mesh data. `uv1` carries, per vertex, the average normal of every vertex at the same
// position, for drawing outlines without gaps at hard edges.
class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv0;
    std::vector<Vec3> uv1;
    std::vector<Vec4> colors;
    std::vector<uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace ym
