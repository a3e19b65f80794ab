/*
 * Derives per-vertex normals and a bounding box from a mesh's arrays. Averaging gives each vertex
 * a grid key, sorts vertex indices by key so that vertices at one spot become neighbours, and
 * handles each such run as a group. Triangle normals are instead gathered face by face into the
 * corners.
 */
#include "platform/render/MeshCalculator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace ym {

namespace {

using Key = std::array<int64_t, 3>;

// Points share a key when each coordinate rounds to the same multiple of kWeldDistance. Whole
// numbers compare exactly, which the sort and the run search rely on.
Key WeldKey(const Vec3& p) {
    return {std::llround(p.x / MeshCalculator::kWeldDistance),
            std::llround(p.y / MeshCalculator::kWeldDistance),
            std::llround(p.z / MeshCalculator::kWeldDistance)};
}

bool SameDirection(const Vec3& a, const Vec3& b) {
    // For unit vectors this means less than about 0.8 degrees apart.
    return glm::dot(a, b) > 0.9999f;
}

}  // namespace

std::vector<Vec3> MeshCalculator::AveragedNormals(const Mesh& mesh) {
    const std::size_t count = mesh.vertices.size();
    auto normalOf = [&](std::size_t i) {
        return i < mesh.normals.size() ? math::NormalizedOrZero(mesh.normals[i]) : Vec3(0.0f);
    };
    std::vector<Vec3> out(count, Vec3(0.0f));
    std::vector<Key> keys(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = WeldKey(mesh.vertices[i]);
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });

    std::vector<Vec3> distinct;
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin + 1;
        while (end < count && keys[order[end]] == keys[order[begin]]) ++end;
        // Two vertices at one spot with the same normal (a seam in the texture coordinates) must not
        // pull the average towards their face.
        distinct.clear();
        for (std::size_t k = begin; k < end; ++k) {
            const Vec3 n = normalOf(order[k]);
            if (n == Vec3(0.0f)) continue;
            if (std::none_of(distinct.begin(), distinct.end(),
                             [&](const Vec3& d) { return SameDirection(d, n); }))
                distinct.push_back(n);
        }
        // At a cube corner the normals along x, y and z sum to (1, 1, 1), which becomes about
        // 0.577 on each axis.
        const Vec3 sum = std::accumulate(distinct.begin(), distinct.end(), Vec3(0.0f));
        const Vec3 average = math::NormalizedOrZero(sum);
        // Opposite normals, as on a two-sided sheet, cancel to zero; each vertex then keeps its
        // own.
        for (std::size_t k = begin; k < end; ++k)
            out[order[k]] = average != Vec3(0.0f) ? average : normalOf(order[k]);
        begin = end;
    }
    return out;
}

void MeshCalculator::AverageNormalsIntoUv1(Mesh& mesh) {
    mesh.uv1 = AveragedNormals(mesh);
}

std::vector<Vec3> MeshCalculator::TriangleNormals(const Mesh& mesh) {
    const std::size_t count = mesh.vertices.size();
    std::vector<Vec3> sums(count, Vec3(0.0f));
    // With 7 indices t takes 0 and 3, and the odd one left over is ignored.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= count || b >= count || c >= count) continue;
        // Twice the triangle's area along its normal: larger faces weigh more.
        const Vec3 face =
            glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    // A vertex that no counted triangle uses stays zero.
    for (Vec3& n : sums) n = math::NormalizedOrZero(n);
    return sums;
}

void MeshCalculator::Bounds(const Mesh& mesh, Vec3& min, Vec3& max) {
    if (mesh.vertices.empty()) {
        min = max = Vec3(0.0f);
        return;
    }
    // Starting from a vertex, not from zero, keeps the origin out of boxes that don't reach it.
    min = max = mesh.vertices.front();
    for (const Vec3& v : mesh.vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

}  // namespace ym
