#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace ym {

// What every drawer of a mesh must agree on (the GPU path and the merge of static meshes alike):
// whether the mesh can be drawn at all, which of its indices each material slot takes, and which
// normals light it. Nothing here allocates but Normals, for a mesh without normals of its own.
class MeshSlots {
public:
    // A run of whole triangles in a mesh's index list.
    struct Range {
        uint32_t first = 0;
        uint32_t count = 0;
        bool empty() const { return count == 0; }
        bool operator==(const Range&) const = default;
    };

    // Whether every index names one of the mesh's vertices.
    static bool IndicesInRange(const Mesh& mesh);
    // At least one whole triangle, and no index past the vertices (GL would read outside the vertex
    // buffer): a mesh that fails this is not drawn at all, by any drawer.
    static bool Drawable(const Mesh& mesh);

    // How many slots to look at for a renderer with `materials` material slots: one per submesh
    // that has a slot; for a mesh without submeshes slot 0 alone (none without materials).
    static std::size_t Count(const Mesh& mesh, std::size_t materials);

    // The indices `slot` draws, out of the mesh's first `indexCount` (all of them, or as many as the
    // drawer holds): its submesh's range, or all of them without submeshes, cut to those indices
    // and then to whole triangles. The corners of a partial triangle belong to no triangle: GL
    // drops them, and a merge that walks the triangles would read past the end.
    static Range Slot(const Mesh& mesh, std::size_t slot, uint32_t indexCount);
    // The whole of the first `indexCount` indices in whole triangles, as outlines and shadows draw.
    static Range Whole(uint32_t indexCount);

    // The normals to light the mesh with: its own when it has one for each vertex, else the
    // triangles' own (MeshCalculator::TriangleNormals), worked out into `derived`.
    static const std::vector<Vec3>& Normals(const Mesh& mesh, std::vector<Vec3>& derived);
};

}  // namespace ym
