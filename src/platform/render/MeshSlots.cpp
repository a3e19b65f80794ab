/*
 * Turns a mesh's submesh table into index ranges that stay inside the index list and hold whole
 * triangles. Slot and Whole bound only positions in that list, while Drawable checks the index
 * values themselves. Slot gives an empty range where there is nothing to draw.
 */
#include "platform/render/MeshSlots.h"

#include <algorithm>

#include "platform/render/MeshCalculator.h"

namespace ym {

bool MeshSlots::IndicesInRange(const Mesh& mesh) {
    const std::size_t vertexCount = mesh.vertices.size();
    return std::none_of(mesh.indices.begin(), mesh.indices.end(),
                        [&](uint32_t i) { return i >= vertexCount; });
}

bool MeshSlots::Drawable(const Mesh& mesh) {
    return mesh.triangleCount() > 0 && IndicesInRange(mesh);
}

std::size_t MeshSlots::Count(const Mesh& mesh, std::size_t materials) {
    return std::min(mesh.submeshes.empty() ? std::size_t{1} : mesh.submeshes.size(), materials);
}

MeshSlots::Range MeshSlots::Slot(const Mesh& mesh, std::size_t slot, uint32_t indexCount) {
    if (mesh.submeshes.empty()) return slot == 0 ? Whole(indexCount) : Range{};
    if (slot >= mesh.submeshes.size()) return {};
    const auto& [first, count] = mesh.submeshes[slot];
    Range range;
    range.first = std::min(first, indexCount);
    // Since first is already cut to indexCount, this unsigned subtraction cannot wrap. With first
    // 6, count 8 and 11 indices, 5 remain and the next step leaves 3.
    range.count = std::min(count, indexCount - range.first);
    range.count -= range.count % 3;
    return range;
}

MeshSlots::Range MeshSlots::Whole(uint32_t indexCount) {
    return {0, indexCount - indexCount % 3};
}

const std::vector<Vec3>& MeshSlots::Normals(const Mesh& mesh, std::vector<Vec3>& derived) {
    // The result refers to the mesh or to `derived`, so both must outlive its use.
    if (mesh.normals.size() == mesh.vertices.size()) return mesh.normals;
    derived = MeshCalculator::TriangleNormals(mesh);
    return derived;
}

}  // namespace ym
