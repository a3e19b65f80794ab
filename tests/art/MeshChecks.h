#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace ym::test {

// Triangles whose winding (clockwise seen from the side their normals face) disagrees with their
// vertex normals: such faces are culled away when seen from the front.
inline int BackFacing(const Mesh& mesh) {
    int wrong = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const Vec3 face =
            glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        if (glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) <= 0.0f) ++wrong;
    }
    return wrong;
}

}  // namespace ym::test
