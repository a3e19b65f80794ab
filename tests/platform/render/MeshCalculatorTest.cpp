/*
 * Tests mesh helpers on a generated cube and on small hand-written vertex lists. The cube has
 * separate vertices for each face, so every corner exists three times with different normals,
 * which is what averaging has to join and what triangle normals have to reproduce. The weld cases
 * skip triangles altogether and set out the averaging rules by position and normal alone.
 */
#include "platform/render/MeshCalculator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ym {
namespace {

// A unit cube around the origin in the style the yard's meshes use: four vertices per face with the
// face's normal, wound clockwise seen from outside.
Mesh Cube() {
    // Gives 24 vertices and 36 indices. Two tests depend on vertices not being shared between
    // faces.
    Mesh mesh;
    struct Face {
        Vec3 normal, u, v;
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                           {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        // Index of the face's first vertex: 0, 4, 8 and so on up to 20.
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        const Vec3 c = f.normal * 0.5f;
        const Vec3 du = f.u * 0.5f, dv = f.v * 0.5f;
        // Walks around the face's rim, so 0-1-2 and 0-2-3 split it into two triangles along one
        // diagonal.
        for (const Vec3& corner : {c - du - dv, c + du - dv, c + du + dv, c - du + dv}) {
            mesh.vertices.push_back(corner);
            mesh.normals.push_back(f.normal);
        }
        // Keeps one winding whichever way u and v were listed: the cross product of a triangle's
        // first two edges, both taken from its first vertex, must point along the normal. For the
        // +x face, cross(u, v) is (-1, 0, 0), against the normal, so the flipped order is used.
        const bool flip = glm::dot(glm::cross(f.u, f.v), f.normal) < 0.0f;
        static constexpr uint32_t kOrder[6] = {0, 1, 2, 0, 2, 3};
        static constexpr uint32_t kFlipped[6] = {0, 2, 1, 0, 3, 2};
        const uint32_t* order = flip ? kFlipped : kOrder;
        for (int k = 0; k < 6; ++k) mesh.indices.push_back(base + order[k]);
    }
    return mesh;
}

void ExpectNear(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST(MeshCalculatorTest, CubeCornersGetTheDiagonalOfTheirThreeFaces) {
    Mesh cube = Cube();
    MeshCalculator::AverageNormalsIntoUv1(cube);
    // A fatal check, since the loop below indexes uv1 by vertex.
    ASSERT_EQ(cube.uv1.size(), 24u);
    for (std::size_t i = 0; i < cube.vertices.size(); ++i) {
        // At (±0.5, ±0.5, ±0.5) the three faces' normals are the signs of the corner's coordinates.
        const Vec3 expected = glm::normalize(glm::sign(cube.vertices[i]));
        ExpectNear(cube.uv1[i], expected, "vertex " + std::to_string(i));
    }
    // The shading normals are left alone.
    EXPECT_EQ(cube.normals[0], Vec3(1, 0, 0));
}

// One weld case: `expected` has an entry per position, even where `normals` is shorter. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct WeldCase {
    const char* name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec3> expected;
};

class MeshCalculatorWeldTest : public testing::TestWithParam<WeldCase> {};

// The mesh has no indices here, so the averages can come only from positions and normals.
TEST_P(MeshCalculatorWeldTest, AveragesOverVerticesAtOneSpot) {
    const WeldCase& c = GetParam();
    Mesh mesh;
    mesh.vertices = c.positions;
    mesh.normals = c.normals;
    const std::vector<Vec3> got = MeshCalculator::AveragedNormals(mesh);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ExpectNear(got[i], c.expected[i], "vertex " + std::to_string(i));
}

// Each component of a unit vector halfway between two axes, about 0.707.
const float kHalf = std::sqrt(0.5f);

// Equal normals at a spot count once: weighing the seam's (0, 1, 0) twice would give about (0.447,
// 0.894, 0). Points 0.00002 apart weld, points 0.01 apart do not. Normals are brought to unit
// length before averaging, or (0, 3, 0) and (2, 0, 0) would lean to y. A vertex without a normal
// gets zero.
INSTANTIATE_TEST_SUITE_P(
    Spots, MeshCalculatorWeldTest,
    testing::Values(
        // A texture seam doubles a vertex of the top face; the edge still bends halfway to the side.
        WeldCase{"SeamDoesNotWeighTwice",
                 {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                 {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}},
                 {{kHalf, kHalf, 0}, {kHalf, kHalf, 0}, {kHalf, kHalf, 0}}},
        WeldCase{"RoundingNoiseWelds",
                 {{1, 2, 3}, {1.00002f, 2, 2.99998f}},
                 {{0, 0, 1}, {0, 1, 0}},
                 {{0, kHalf, kHalf}, {0, kHalf, kHalf}}},
        WeldCase{"SeparateSpotsStaySeparate",
                 {{0, 0, 0}, {0.01f, 0, 0}},
                 {{0, 0, 1}, {0, 1, 0}},
                 {{0, 0, 1}, {0, 1, 0}}},
        // A two-sided sheet: the normals cancel, so neither side may be pushed the other way.
        WeldCase{"OppositeNormalsKeepTheirOwn",
                 {{0, 0, 0}, {0, 0, 0}},
                 {{0, 1, 0}, {0, -1, 0}},
                 {{0, 1, 0}, {0, -1, 0}}},
        WeldCase{"UnnormalisedAndMissingNormals",
                 {{0, 0, 0}, {0, 0, 0}, {5, 5, 5}},
                 {{0, 3, 0}, {2, 0, 0}},
                 {{kHalf, kHalf, 0}, {kHalf, kHalf, 0}, {0, 0, 0}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MeshCalculatorTest, TriangleNormalsFaceTheSideTheTrianglesAreWoundClockwiseFrom) {
    const Mesh cube = Cube();
    Mesh bare = cube;
    // With the stored normals gone, the result has to come from positions and winding. Each vertex
    // belongs to one face only, so the cube's own normals are the exact answer.
    bare.normals.clear();
    const std::vector<Vec3> got = MeshCalculator::TriangleNormals(bare);
    ASSERT_EQ(got.size(), cube.normals.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ExpectNear(got[i], cube.normals[i], "vertex " + std::to_string(i));
}

TEST(MeshCalculatorTest, BoundsSpanTheVertices) {
    Mesh mesh = Cube();
    // No triangle uses this vertex, so it counts only if the bounds run over the vertices rather
    // than the indices. It extends the box in +x and -y alone.
    mesh.vertices.push_back({3, -2, 0.25f});
    Vec3 min, max;
    MeshCalculator::Bounds(mesh, min, max);
    EXPECT_EQ(min, Vec3(-0.5f, -2, -0.5f));
    EXPECT_EQ(max, Vec3(3, 0.5f, 0.5f));
    // min and max still hold the previous result, so the zeros show that an empty mesh overwrites
    // both.
    MeshCalculator::Bounds(Mesh{}, min, max);
    EXPECT_EQ(min, Vec3(0.0f));
    EXPECT_EQ(max, Vec3(0.0f));
}

}  // namespace
}  // namespace ym
