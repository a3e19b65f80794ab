// The low-poly model builder: faces wound the way the renderer culls, outward normals, slots, frames.
#include "art/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MeshChecks.h"
#include "platform/math/Math.h"

namespace ym {
namespace {

using test::BackFacing;

// Triangles of a solid around `centre` whose normals point inwards.
int FacingIn(const Mesh& mesh, const Vec3& centre) {
    int wrong = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const Vec3 middle = (mesh.vertices[a] + mesh.vertices[b] + mesh.vertices[c]) / 3.0f;
        // Only the sign counts, so neither the summed normals nor the offset is normalised. The
        // centre must lie behind the plane of each face, as it does inside a convex solid; a
        // product of exactly zero counts as wrong.
        if (glm::dot(mesh.normals[a] + mesh.normals[b] + mesh.normals[c], middle - centre) <= 0.0f) ++wrong;
    }
    return wrong;
}

struct Shape {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    // NaN marks a shape that has no such point; the outward test skips it.
    Vec3 centre;  // every face looks away from it
};

std::vector<Shape> Shapes() {
    return {
        {"box",
         [](MeshBuilder& b) {
             b.Box({1, 2, 3}, {1, 0.5f, 2});
         },
         {1, 2, 3}},
        {"bevelled chamfered box",
         [](MeshBuilder& b) {
             b.ChamferBox({0, 1, 0}, {1.2f, 0.4f, 1.8f}, 0.1f, 0.05f);
         },
         {0, 1, 0}},
        {"cylinder",
         [](MeshBuilder& b) {
             b.Cylinder({0, 0, -1}, {0, 0, 1}, 0.5f, 10);
         },
         {0, 0, 0}},
        {"smooth cylinder on a slant",
         [](MeshBuilder& b) {
             b.Cylinder({-1, 0, 0}, {1, 1, 0}, 0.3f, 12, MeshBuilder::Caps::Both, true);
         },
         {0, 0.5f, 0}},
        {"cone",
         [](MeshBuilder& b) {
             b.Frustum({0, 0, 0}, {0, 2, 0}, 1.0f, 0.0f, 7);
         },
         {0, 0.5f, 0}},
        {"upside-down cone",
         [](MeshBuilder& b) {
             // The radius is 1 at the first end, y = 2, and 0 at the second, so the centre sits at
             // 1.5, nearer the wide end.
             b.Frustum({0, 2, 0}, {0, 0, 0}, 1.0f, 0.0f, 7);
         },
         {0, 1.5f, 0}},
        {"frustum",
         [](MeshBuilder& b) {
             b.Frustum({0, 0, 0}, {0, 1, 0}, 0.6f, 0.3f, 9, MeshBuilder::Caps::Both, true);
         },
         {0, 0.4f, 0}},
        {"icosahedron",
         [](MeshBuilder& b) {
             b.Ball({0, 0, 0}, Vec3(1.0f), 0);
         },
         {0, 0, 0}},
        {"squashed rough ball",
         [](MeshBuilder& b) {
             b.Ball({2, 1, 0}, {1.0f, 0.5f, 0.8f}, 1, 0.15f, 7);
         },
         {2, 1, 0}},
        {"smooth ball",
         [](MeshBuilder& b) {
             b.Ball({0, 0, 0}, Vec3(0.5f), 1, 0.0f, 1, true);
         },
         {0, 0, 0}},
        {"capped square bar along a bend",
         [](MeshBuilder& b) {
             MeshBuilder::SweepOptions o;
             o.caps = true;
             b.Sweep({{-0.1f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {-0.1f, 0.1f}},
                     {{0, 0, 0}, {0, 0, 1}, {0.3f, 0, 1.8f}, {1, 0, 2.2f}}, o);
         },
         Vec3(std::nanf(""))},
        {"closed tube",
         [](MeshBuilder& b) {
             // Faces on the inner side of the ring look towards its middle, so no single point has
             // them all facing away.
             b.Tube({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, 0.1f, 6, true);
         },
         Vec3(std::nanf(""))},
    };
}

TEST(MeshBuilderTest, EveryFaceIsWoundToBeSeenFromTheSideItsNormalsFaceEvenThroughAMirror) {
    for (const Shape& shape : Shapes()) {
        // A scale of -1 along x reverses the turning sense of each triangle, so the builder has to
        // swap the winding back for BackFacing to stay at zero.
        for (float mirror : {1.0f, -1.0f}) {
            MeshBuilder b(shape.name);
            b.setTransform(Vec3(0.0f), math::Euler(10.0f, 20.0f, 0.0f), Vec3(mirror, 1.0f, 1.0f));
            shape.build(b);
            const MeshRef mesh = b.Build();
            // An empty mesh would pass the checks below without testing a single face.
            ASSERT_GT(mesh->triangleCount(), 0u) << shape.name;
            ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
            ASSERT_EQ(mesh->colors.size(), mesh->vertices.size());
            EXPECT_EQ(BackFacing(*mesh), 0) << shape.name << (mirror < 0.0f ? ", mirrored" : "");
            for (const Vec3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << shape.name;
        }
    }
}

TEST(MeshBuilderTest, SolidsHaveTheirNormalsPointingOutwards) {
    for (const Shape& shape : Shapes()) {
        // Comparisons with NaN are false, so FacingIn would count nothing and the shape would pass
        // unchecked.
        if (std::isnan(shape.centre.x)) continue;
        MeshBuilder b(shape.name);
        shape.build(b);
        EXPECT_EQ(FacingIn(*b.Build(), shape.centre), 0) << shape.name;
    }
}

TEST(MeshBuilderTest, TheTransformPlacesVerticesAndTurnsNormals) {
    MeshBuilder b("placed");
    b.setTransform({5.0f, 0.0f, 0.0f}, math::Euler(0.0f, 90.0f, 0.0f), Vec3(2.0f));
    b.Box(Vec3(0.0f), {1.0f, 1.0f, 0.1f});
    const MeshRef mesh = b.Build();
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& v : mesh->vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Turned a quarter round the vertical: the thin side now lies along x, doubled.
    EXPECT_NEAR(hi.x - lo.x, 0.2f, 1e-4f);
    // The length of 1 along x, doubled by the scale, lies along z after the turn.
    EXPECT_NEAR(hi.z - lo.z, 2.0f, 1e-4f);
    // The middle stays at 5, not 10: the scale does not stretch the offset.
    EXPECT_NEAR((hi.x + lo.x) * 0.5f, 5.0f, 1e-4f);
    EXPECT_EQ(BackFacing(*mesh), 0);
}

TEST(MeshBuilderTest, SlotsBecomeSubmeshesInSlotOrderAndOneSlotNone) {
    MeshBuilder one("one");
    one.Box(Vec3(0.0f), Vec3(1.0f));
    EXPECT_TRUE(one.Build()->submeshes.empty());

    MeshBuilder b("slots");
    // Slot 1 is filled first and again last, so slot order differs from call order and two
    // separate calls have to merge into one range.
    b.setSlot(1);
    b.Box(Vec3(0.0f), Vec3(1.0f));  // 12 triangles
    b.setSlot(0);
    b.Ball(Vec3(3.0f), Vec3(1.0f), 0);  // 20
    b.setSlot(1);
    b.Box(Vec3(-3.0f), Vec3(1.0f));
    const MeshRef mesh = b.Build();
    ASSERT_EQ(mesh->submeshes.size(), 2u);
    // Each pair is the first index and the index count: the ball's 20 triangles make 60 indices
    // from 0, and the two boxes of slot 1 make 2 * 12 * 3 = 72 from 60.
    EXPECT_EQ(mesh->submeshes[0], (std::pair<uint32_t, uint32_t>{0, 60}));
    EXPECT_EQ(mesh->submeshes[1], (std::pair<uint32_t, uint32_t>{60, 72}));
    EXPECT_EQ(mesh->indices.size(), 132u);
    // The ball's triangles are the ones in slot 0.
    for (uint32_t i = 0; i < 60; ++i) EXPECT_GT(mesh->vertices[mesh->indices[i]].x, 1.5f);
}

TEST(MeshBuilderTest, VertexColoursFollowTheCurrentColourAndCornerColoursBlend) {
    MeshBuilder b("painted");
    b.setColor(Vec3(0.5f, 0.25f, 1.0f));
    b.Box(Vec3(0.0f), Vec3(1.0f));
    // As listed, the corners give a cross product of (0, -1, 0), against the up direction passed
    // last; BackFacing at the end checks that the triangles and the stored normals agree all the
    // same.
    b.Quad({Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 0, 1), Vec3(0, 0, 1)},
           {Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1), Vec4(0, 0, 1, 1), Vec4(1, 1, 1, 0.5f)}, {0, 1, 0});
    const MeshRef mesh = b.Build();
    const std::size_t n = mesh->colors.size();
    // The quad's four vertices come last, so the loop stops short of them; adding 4 to i, not
    // subtracting it from n, keeps the unsigned arithmetic from wrapping.
    for (std::size_t i = 0; i + 4 < n; ++i) EXPECT_EQ(mesh->colors[i], Vec4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(mesh->colors[n - 4], Vec4(1, 0, 0, 1));
    EXPECT_EQ(mesh->colors[n - 1], Vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(BackFacing(*mesh), 0);
}

TEST(MeshBuilderTest, AOneEdgeProfileFacesUpWhereverThePathTurns) {
    MeshBuilder b("strip");
    MeshBuilder::SweepOptions open;
    // A closed profile would join its second point back to the first and lay another edge over the
    // only one.
    open.closedProfile = false;
    // The path stays at y = 0 while it turns from +z through the diagonal to +x, so up is the
    // right normal along its whole length.
    b.Sweep({{-0.5f, 0.0f}, {0.5f, 0.0f}}, {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {2, 0, 2}}, open);
    const MeshRef mesh = b.Build();
    ASSERT_GT(mesh->triangleCount(), 0u);
    for (const Vec3& n : mesh->normals) EXPECT_GT(n.y, 0.99f);
    EXPECT_EQ(BackFacing(*mesh), 0);
}

}  // namespace
}  // namespace ym
