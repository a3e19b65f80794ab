#include "platform/physics/OrientedBox.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace ym {
namespace {

OrientedBox Unit(const Vec3& center, const Vec3& eulerDegrees = Vec3(0.0f), const Vec3& size = Vec3(1.0f)) {
    OrientedBox b;
    b.center = center;
    b.axes = glm::mat3_cast(math::Euler(eulerDegrees));
    b.halfExtents = size * 0.5f;
    return b;
}

struct OverlapCase {
    const char* name;
    OrientedBox a;
    OrientedBox b;
    bool overlaps;
};

// A unit box turned 45 degrees about y reaches 0.707 along x and z; placed along its own x axis
// just beyond its face, its world bounds overlap the first one's while the boxes do not.
const Vec3 kDiagonal = glm::normalize(Vec3(1.0f, 0.0f, -1.0f));
// Two unit boxes standing on an edge each, edges crossing at right angles: only the axis through both
// edges (the cross product of the edges) can separate them. Each reaches 0.707 towards the other.
constexpr float kEdgeReach = 0.70710678f;

const OverlapCase kCases[] = {
    {"same box", Unit({0, 0, 0}), Unit({0, 0, 0}), true},
    {"shallow overlap", Unit({0, 0, 0}), Unit({0.99f, 0, 0}), true},
    {"gap along x", Unit({0, 0, 0}), Unit({1.05f, 0, 0}), false},
    {"faces touching", Unit({0, 0, 0}), Unit({1.0f, 0, 0}), false},
    {"one inside the other", Unit({0, 0, 0}, {0, 0, 0}, Vec3(4.0f)), Unit({0.5f, 0.5f, 0}, {10, 20, 30}),
     true},
    {"turned, bounds overlap, gap on a face", Unit({0, 0, 0}, {0, 45, 0}),
     Unit(kDiagonal * 1.05f, {0, 45, 0}), false},
    {"turned, faces overlap", Unit({0, 0, 0}, {0, 45, 0}), Unit(kDiagonal * 0.95f, {0, 45, 0}), true},
    {"crossed edges apart", Unit({0, 0, 0}, {45, 0, 0}), Unit({0, 2 * kEdgeReach + 0.05f, 0}, {0, 0, 45}),
     false},
    {"crossed edges overlapping", Unit({0, 0, 0}, {45, 0, 0}),
     Unit({0, 2 * kEdgeReach - 0.05f, 0}, {0, 0, 45}), true},
    {"nearly parallel, overlapping", Unit({0, 0, 0}), Unit({0.5f, 0.5f, 0.5f}, {0, 1e-5f, 0}), true},
    {"nearly parallel, apart", Unit({0, 0, 0}), Unit({0, 0, 1.1f}, {0, 1e-5f, 0}), false},
    {"long thin boxes crossing", Unit({0, 0, 0}, {0, 0, 0}, {10, 0.1f, 0.1f}),
     Unit({0, 0, 0}, {0, 90, 0}, {10, 0.1f, 0.1f}), true},
};

TEST(OrientedBoxTest, OverlapIsExactAndSymmetric) {
    for (const OverlapCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps);
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps);
    }
}

}  // namespace
}  // namespace ym
