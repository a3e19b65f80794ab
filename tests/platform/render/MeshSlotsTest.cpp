/*
 * Checks how a mesh's indices are divided into the ranges that material slots draw. Row() builds
 * flat meshes with chosen index counts and submeshes, and the table gives for each the number of
 * slots, their ranges and whether the mesh may be drawn at all. The remaining tests cover the
 * index check alone, a drawer that holds fewer indices than the mesh, the range of the whole mesh,
 * and where normals come from when the mesh has too few.
 */
#include "platform/render/MeshSlots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/MeshCalculator.h"

namespace ym {

// Stands outside the unnamed namespace so that GoogleTest finds it through Range's own namespace,
// ym.
std::ostream& operator<<(std::ostream& out, const MeshSlots::Range& r) {
    return out << "{" << r.first << ", " << r.count << "}";
}

namespace {

constexpr uint32_t kVertices = 9;
// Added to a start of 6 in 32 bits this wraps round to 5, which would look like an end inside the
// mesh.
constexpr uint32_t kHuge = std::numeric_limits<uint32_t>::max();

using Submeshes = std::vector<std::pair<uint32_t, uint32_t>>;

// Three separate triangles in a row on the ground (nine vertices) and `indexCount` indices naming
// the vertices in turn.
Mesh Row(uint32_t indexCount, Submeshes submeshes = {}) {
    Mesh mesh;
    for (uint32_t i = 0; i < kVertices; ++i) {
        const uint32_t corner = i % 3;
        // The integer division gives the triangle, two units apart. Vertex 4 is corner 1 of
        // triangle 1: x = 1 * 2 + 1 = 3, z = 0; vertex 5 is corner 2: x = 2, z = 1.
        mesh.vertices.emplace_back(static_cast<float>(i / 3 * 2 + (corner == 1 ? 1 : 0)), 0.0f,
                                   corner == 2 ? 1.0f : 0.0f);
    }
    for (uint32_t i = 0; i < indexCount; ++i) mesh.indices.push_back(i % kVertices);
    mesh.submeshes = std::move(submeshes);
    return mesh;
}

// An empty range says nothing by where it starts.
void ExpectRange(const MeshSlots::Range& got, const MeshSlots::Range& want, const std::string& what) {
    // {3, 0} is as good as {0, 0} here, so only emptiness is compared.
    if (want.empty())
        EXPECT_TRUE(got.empty()) << what << " draws " << got;
    else
        EXPECT_EQ(got, want) << what;
}

struct SlotCase {
    const char* name;
    Mesh mesh;
    std::size_t materials;  // the renderer's material slots
    // Judged for the mesh alone, without the materials, so it can be true with no slots and false
    // with a good range.
    bool drawable;
    // Its size is the expected slot count too: {{}} is one slot that draws nothing, {} is no slot.
    std::vector<MeshSlots::Range> slots;  // what each slot looked at draws
};

class MeshSlotsTest : public testing::TestWithParam<SlotCase> {};

TEST_P(MeshSlotsTest, EachSlotDrawsWholeTrianglesOfItsRange) {
    const SlotCase& c = GetParam();
    EXPECT_EQ(MeshSlots::Drawable(c.mesh), c.drawable);
    // The smaller of the materials and the submeshes, where a mesh without submeshes counts as
    // having one: 3 materials and no submeshes give 1, 2 materials and 3 submeshes give 2.
    const std::size_t count = MeshSlots::Count(c.mesh, c.materials);
    ASSERT_EQ(count, c.slots.size());
    const auto indexCount = static_cast<uint32_t>(c.mesh.indices.size());
    for (std::size_t s = 0; s < count; ++s) {
        const MeshSlots::Range got = MeshSlots::Slot(c.mesh, s, indexCount);
        ExpectRange(got, c.slots[s], "slot " + std::to_string(s));
        EXPECT_EQ(got.count % 3, 0u) << "slot " << s;
        // Holds for empty ranges as well: a submesh starting at 12 of 9 indices may not come back
        // with 12 as its start.
        EXPECT_LE(got.first + got.count, indexCount) << "slot " << s;
    }
    // Past the slots there is nothing, whatever the mesh holds.
    EXPECT_TRUE(MeshSlots::Slot(c.mesh, c.mesh.submeshes.size() + 1, indexCount).empty());
}

Mesh WithIndexPastTheVertices() {
    Mesh mesh = Row(6);
    // The vertices are numbered 0 to 8, so 9 is the first index that names none.
    mesh.indices[4] = kVertices;
    return mesh;
}

Mesh WithoutVertices() {
    Mesh mesh = Row(3);
    mesh.vertices.clear();
    return mesh;
}

// The start of a range is kept and only its count shrinks, first to the indices left, then to a
// multiple of three. {4, 5} becomes {4, 3}; {3, 12} in 9 indices has 6 left and becomes {3, 6}.
INSTANTIATE_TEST_SUITE_P(
    Meshes, MeshSlotsTest,
    testing::Values(
        SlotCase{"NoSubmeshesIsOneSlotOfEveryIndex", Row(9), 3, true, {{0, 9}}},
        // The same rule with and without submeshes: the two corners left over are never drawn.
        SlotCase{"NoSubmeshesDropsAPartialTriangle", Row(8), 1, true, {{0, 6}}},
        SlotCase{"SubmeshDropsAPartialTriangle", Row(9, {{0, 4}, {4, 5}}), 2, true, {{0, 3}, {4, 3}}},
        SlotCase{"NoWholeTriangleIsNotDrawn", Row(2), 1, false, {{}}},
        SlotCase{"NoIndicesIsNotDrawn", Row(0), 1, false, {{}}},
        SlotCase{"EachSubmeshIsASlot", Row(9, {{0, 3}, {3, 6}}), 2, true, {{0, 3}, {3, 6}}},
        SlotCase{"SubmeshesWithoutAMaterialAreLeftOut",
                 Row(9, {{0, 3}, {3, 3}, {6, 3}}),
                 2,
                 true,
                 {{0, 3}, {3, 3}}},
        SlotCase{"MaterialsWithoutASubmeshAreLeftOut", Row(9, {{3, 3}}), 4, true, {{3, 3}}},
        SlotCase{"NoMaterialsDrawNothing", Row(9), 0, true, {}},
        SlotCase{"SubmeshPastTheEndIsCut", Row(9, {{3, 12}}), 1, true, {{3, 6}}},
        SlotCase{"SubmeshStartingPastTheEndIsEmpty",
                 Row(9, {{0, 3}, {12, 3}, {kHuge, 3}}),
                 3,
                 true,
                 {{0, 3}, {}, {}}},
        SlotCase{"HugeCountDoesNotWrapRound", Row(9, {{6, kHuge}}), 1, true, {{6, 3}}},
        // Its ranges are as good as any; it is drawn by nobody.
        SlotCase{"IndexPastTheVerticesIsNotDrawn", WithIndexPastTheVertices(), 1, false, {{0, 6}}},
        SlotCase{"IndicesWithoutVerticesAreNotDrawn", WithoutVertices(), 1, false, {{0, 3}}}),
    [](const auto& test) { return std::string(test.param.name); });

// Narrower than Drawable(): two indices make no triangle, yet both name a vertex, so they pass
// here.
TEST(MeshSlotsTest, IndicesInRangeNamesTheMeshesWithAnIndexPastTheVertices) {
    EXPECT_TRUE(MeshSlots::IndicesInRange(Row(9)));
    EXPECT_TRUE(MeshSlots::IndicesInRange(Row(2))) << "too few indices is no bad index";
    EXPECT_FALSE(MeshSlots::IndicesInRange(WithIndexPastTheVertices()));
    EXPECT_FALSE(MeshSlots::IndicesInRange(WithoutVertices()));
}

TEST(MeshSlotsTest, SlotsKeepToTheIndicesTheDrawerHolds) {
    ExpectRange(MeshSlots::Slot(Row(9), 0, 4), {0, 3}, "without submeshes");
    // The last argument, not the mesh, sets the end: 7 - 3 leaves 4 indices, which hold one whole
    // triangle.
    ExpectRange(MeshSlots::Slot(Row(9, {{3, 6}}), 0, 7), {3, 3}, "with a submesh");
    ExpectRange(MeshSlots::Slot(Row(9, {{3, 6}}), 0, 0), {}, "with nothing uploaded");
}

TEST(MeshSlotsTest, WholeIsEveryWholeTriangle) {
    ExpectRange(MeshSlots::Whole(9), {0, 9}, "nine");
    ExpectRange(MeshSlots::Whole(11), {0, 9}, "eleven");
    ExpectRange(MeshSlots::Whole(2), {}, "two");
}

TEST(MeshSlotsTest, AMeshsOwnNormalsAreUsedAsTheyAre) {
    Mesh mesh = Row(9);
    mesh.normals.assign(kVertices, Vec3(0.0f, 0.0f, 1.0f));
    std::vector<Vec3> derived;
    // Compares addresses: the mesh's own vector comes back, not a copy, and the scratch vector
    // stays untouched.
    EXPECT_EQ(&MeshSlots::Normals(mesh, derived), &mesh.normals);
    EXPECT_TRUE(derived.empty());
}

TEST(MeshSlotsTest, MissingOrTooFewNormalsComeFromTheTriangles) {
    // Four normals for nine vertices count as none; they are replaced, not filled up.
    for (std::size_t given : {0u, 4u}) {
        Mesh mesh = Row(9);
        mesh.normals.assign(given, Vec3(0.0f, 0.0f, 1.0f));
        std::vector<Vec3> derived;
        // The result refers to the caller's vector, so that has to live as long as the result is
        // read.
        const std::vector<Vec3>& got = MeshSlots::Normals(mesh, derived);
        EXPECT_EQ(&got, &derived) << given << " normals";
        EXPECT_EQ(got, MeshCalculator::TriangleNormals(mesh)) << given << " normals";
        // The row lies flat: every vertex a triangle uses faces straight up or down.
        ASSERT_EQ(got.size(), mesh.vertices.size());
        for (const Vec3& n : got) EXPECT_FLOAT_EQ(std::abs(n.y), 1.0f) << given << " normals";
    }
}

}  // namespace
}  // namespace ym
