// The colour symbols are told apart by their shape alone, even as small as on a passenger's badge
// on a phone, where a symbol is some sixteen points across.
#include "art/SymbolModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/ElementColor.h"

namespace ym {
namespace {

// The grid spans 0.7 units, a symbol's 0.5 and a margin: on a badge at 390x844 a cell is about a point.
constexpr int kGrid = 22;
using Mask = std::array<bool, kGrid * kGrid>;

bool Inside(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    auto side = [](const Vec2& o, const Vec2& u, const Vec2& v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Which cells of a grid over the symbol's half-unit square its triangles cover, seen from above.
Mask Raster(const Mesh& mesh) {
    Mask mask{};
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const Vec2 p(-0.35f + 0.7f * (i + 0.5f) / kGrid, -0.35f + 0.7f * (j + 0.5f) / kGrid);
            for (std::size_t t = 0; t + 2 < mesh.indices.size() && !mask[j * kGrid + i]; t += 3) {
                auto at = [&](std::size_t k) {
                    const Vec3& v = mesh.vertices[mesh.indices[t + k]];
                    return Vec2(v.x, v.z);
                };
                mask[j * kGrid + i] = Inside(p, at(0), at(1), at(2));
            }
        }
    return mask;
}

// How far a spot of one shape lies from the other shape at most, either way, in grid cells: how far
// the outlines a player has to tell apart stand apart. A hexagon's corners stand out of a circle by
// a point at most; a square's by two.
float Apart(const Mask& a, const Mask& b) {
    auto farthest = [](const Mask& from, const Mask& to) {
        float most = 0.0f;
        for (int k = 0; k < kGrid * kGrid; ++k) {
            if (!from[k] || to[k]) continue;
            float nearest = 1e9f;
            for (int m = 0; m < kGrid * kGrid; ++m)
                if (to[m])
                    nearest = std::min(nearest, std::hypot(static_cast<float>(k % kGrid - m % kGrid),
                                                           static_cast<float>(k / kGrid - m / kGrid)));
            most = std::max(most, nearest);
        }
        return most;
    };
    return std::max(farthest(a, b), farthest(b, a));
}

TEST(SymbolShapesTest, EveryTwoSymbolsStandApartByTheirOutlineAtABadgesSize) {
    std::array<Mask, kElementColorCount> masks{};
    for (ElementColor c : kAllElementColors)
        masks[static_cast<std::size_t>(c)] = Raster(*SymbolModels::Symbol(c));
    for (ElementColor a : kAllElementColors)
        for (ElementColor b : kAllElementColors) {
            if (static_cast<int>(a) >= static_cast<int>(b)) continue;
            const float apart = Apart(masks[static_cast<std::size_t>(a)], masks[static_cast<std::size_t>(b)]);
            EXPECT_GE(apart, 1.5f) << ElementColorName(a) << " and " << ElementColorName(b) << " look alike";
        }
}

}  // namespace
}  // namespace ym
