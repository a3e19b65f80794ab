#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace ym {

// Derived per-vertex data for meshes made in code. Each call works on the whole mesh and allocates;
// run it once when a mesh is built (or uploaded), never per frame.
class MeshCalculator {
public:
    // Vertices closer than this along every axis count as one position.
    static constexpr float kWeldDistance = 1e-4f;

    // For every vertex, the normalised sum of the distinct normals of all vertices at its position
    // (a cube corner gets the diagonal of its three faces). Pushing vertices along these keeps a
    // hard-edged mesh closed, which is what an outline drawn by inflating the mesh needs. Vertices
    // without a normal count as having none; where the normals at a position cancel out, each vertex
    // there keeps its own normal.
    static std::vector<Vec3> AveragedNormals(const Mesh& mesh);

    // Stores AveragedNormals in the mesh's uv1 channel.
    static void AverageNormalsIntoUv1(Mesh& mesh);

    // Flat normals from the triangles, area weighted, for meshes built without normals: each vertex
    // gets the normalised sum of the face normals of the triangles that use it, facing the side from
    // which the triangle is wound clockwise.
    static std::vector<Vec3> TriangleNormals(const Mesh& mesh);

    // The smallest axis-aligned box around the vertices; both corners are zero for an empty mesh.
    static void Bounds(const Mesh& mesh, Vec3& min, Vec3& max);
};

}  // namespace ym
