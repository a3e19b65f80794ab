/*
 * Builds the geometry of the railway track and the ground under it. TrackMesh turns a rail's world
 * paths into local ones, looks for a finished straight piece to reuse, and otherwise lays
 * sleepers, then bed and rails, then a buffer stop where one is due. The Add methods append to a
 * builder the caller owns, so scenery can use them for its own stretches of track. They leave the
 * builder's colour changed but put its transform back.
 */
#include "art/TrackModels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/MeshBuilder.h"
#include "art/YardArt.h"

namespace ym {

namespace {
// Identical plain pieces (the sidings' and the extra rails') share their model.
struct CachedTrack {
    // The key is in the rail's local space, so where a piece lies in the yard doesn't matter.
    std::vector<Vec3> points;
    bool buffer = false;
    MeshRef mesh;
};
}  // namespace

MeshRef TrackModels::Ground() {
    MeshBuilder b("Ground");
    // A coarse grid whose corners vary a little in shade, so that the grass is not one flat colour.
    constexpr int kCells = 12;
    constexpr float kSize = 240.0f;
    const float cell = kSize / kCells;
    // The shade depends only on the corner's grid indices, so neighbouring cells agree on a shared
    // corner and no seam shows. It is a grey: the green has to come from the material.
    auto shade = [](int i, int j) {
        return Vec4(Vec3(0.92f + 0.08f * MeshBuilder::Hash01(static_cast<uint32_t>(i * 977 + j * 131 + 7))),
                    1.0f);
    };
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const float x0 = -kSize * 0.5f + cell * static_cast<float>(i);
            const float z0 = -kSize * 0.5f + cell * static_cast<float>(j);
            // Slightly below zero, where the gravel bed has its foot, so that the two surfaces
            // don't coincide.
            constexpr float y = -0.02f;
            b.Quad({{x0, y, z0}, {x0 + cell, y, z0}, {x0 + cell, y, z0 + cell}, {x0, y, z0 + cell}},
                   {shade(i, j), shade(i + 1, j), shade(i + 1, j + 1), shade(i, j + 1)}, {0.0f, 1.0f, 0.0f});
        }
    return b.Build();
}

void TrackModels::AddSleeper(MeshBuilder& b, const Vec3& at, const Vec3& direction, uint32_t seed) {
    const float shade = 0.88f + 0.12f * MeshBuilder::Hash01(seed);
    b.setColor(kWood * shade);
    const Mat4 saved = b.transform();
    Mat4 frame = glm::mat4_cast(math::LookRotation(direction));
    frame[3] = Vec4(at, 1.0f);
    // The sleeper's frame is applied inside whatever transform the caller has set, which is
    // restored afterwards. Without that, the next part would be placed relative to this sleeper.
    b.setTransform(saved * frame);
    b.Box({0.0f, (kBedTop + kSleeperTop) * 0.5f, 0.0f}, {1.02f, kSleeperTop - kBedTop, 0.17f}, false);
    b.setTransform(saved);
}

// In the local frame +z is outward: the struts reach back that way, while the white patches and
// brass buffers sit at negative z, facing the track.
void TrackModels::AddBufferStop(MeshBuilder& b, const Vec3& at, const Vec3& outward) {
    const Mat4 saved = b.transform();
    Mat4 frame = glm::mat4_cast(math::LookRotation(outward));
    frame[3] = Vec4(at, 1.0f);
    b.setTransform(saved * frame);
    b.setColor(kDark);
    for (float s : {-1.0f, 1.0f}) {
        b.Box({s * YardArt::kGauge, 0.32f, 0.08f}, {0.08f, 0.34f, 0.1f});
        b.Box({s * YardArt::kGauge, 0.26f, 0.26f}, {0.07f, 0.07f, 0.4f});
    }
    b.setColor(Vec3(0.92f, 0.25f, 0.2f));
    b.ChamferBox({0.0f, 0.44f, 0.06f}, {1.06f, 0.18f, 0.14f}, 0.03f);
    b.setColor(kOffWhite);
    // The beam's front is at z = -0.01 and the patches reach -0.025, so they stand just proud of
    // it.
    for (float s : {-0.3f, 0.3f}) b.Box({s, 0.44f, -0.015f}, {0.16f, 0.18f, 0.02f});
    b.setColor(kBrass);
    for (float s : {-1.0f, 1.0f})
        b.Cylinder({s * 0.34f, 0.44f, -0.02f}, {s * 0.34f, 0.44f, -0.09f}, 0.06f, 8);
    b.setTransform(saved);
}

// Lays bed and rails only; callers add the sleepers with AddSleeper. Fewer than two points give no
// direction to sweep along, so nothing is added.
void TrackModels::AddTrack(MeshBuilder& b, const std::vector<Vec3>& points, bool bed) {
    if (points.size() < 2) return;
    // Curves come finely sampled for the railcars' sake; the model needs half as many points.
    const std::vector<Vec3> path = points.size() > 2 ? Resample(points, 0.45f) : points;
    MeshBuilder::SweepOptions open;
    // The profiles stay open at the bottom, where the bed meets the ground and the rails meet the
    // sleepers.
    open.closedProfile = false;
    if (bed) {
        b.setColor(kBallast);
        b.Sweep({{-0.8f, 0.0f}, {-0.64f, kBedTop}, {0.64f, kBedTop}, {0.8f, 0.0f}}, path, open);
    }
    b.setColor(kSteelPaint);
    constexpr float w = 0.035f;
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * YardArt::kGauge;
        b.Sweep({{x - w, kSleeperTop},
                 {x - w, YardArt::kRailTop},
                 {x + w, YardArt::kRailTop},
                 {x + w, kSleeperTop}},
                path, open);
    }
}

MeshRef TrackModels::TrackMesh(const TrackLayout::Rail& rail) {
    const Quat toLocal = glm::inverse(rail.rotation);
    std::vector<std::vector<Vec3>> paths;
    for (const auto& path : rail.paths) {
        std::vector<Vec3> local;
        for (const Vec3& p : path.points) local.push_back(toLocal * (p - rail.position));
        if (local.size() >= 2) paths.push_back(std::move(local));
    }
    // The far end of a stub carries a buffer stop.
    const bool buffer = rail.kind == TrackLayout::Rail::Kind::Stub && rail.joints.size() == 2;

    static std::vector<CachedTrack> cache;
    // Only a single path of two points is cached. A match also needs the same buffer flag and both
    // ends within 0.0001.
    const bool plain = paths.size() == 1 && paths.front().size() == 2;
    if (plain) {
        for (const CachedTrack& c : cache) {
            if (c.buffer != buffer || c.points.size() != 2) continue;
            if (glm::distance(c.points[0], paths[0][0]) < 1e-4f &&
                glm::distance(c.points[1], paths[0][1]) < 1e-4f)
                return c.mesh;
        }
    }

    MeshBuilder b("Track");
    // Straight paths first: their sleepers stand, and a curve's that would overlap them are left out.
    std::vector<std::size_t> order(paths.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b2) { return paths[a].size() < paths[b2].size(); });
    std::vector<Vec3> sleepers;
    for (std::size_t index : order) {
        const std::vector<Vec3>& path = paths[index];
        const float length = PathLength(path);
        // Rounding the count and stretching the step spreads the sleepers evenly: a length of 1.0
        // gives 3 sleepers 0.333 apart, the first at 0.167. At least one is kept, which also
        // avoids dividing by zero.
        const int count = std::max(1, static_cast<int>(std::round(length / kSleeperSpacing)));
        const float step = length / static_cast<float>(count);
        for (int k = 0; k < count; ++k) {
            Vec3 at, direction;
            PointAt(path, (static_cast<float>(k) + 0.5f) * step, at, direction);
            const bool crowded = std::any_of(sleepers.begin(), sleepers.end(),
                                             [&](const Vec3& s) { return glm::distance(s, at) < 0.3f; });
            if (crowded) continue;
            sleepers.push_back(at);
            // Seeding from the world position varies the shades between places. A reused straight
            // piece keeps the shades of the one built first. The absolute value matters, since
            // converting a negative float to unsigned is undefined.
            const Vec3 world = rail.rotation * at + rail.position;
            AddSleeper(b, at, direction,
                       static_cast<uint32_t>(std::abs(world.x * 73.0f + world.z * 151.0f)) + 3u);
        }
    }
    for (const auto& path : paths) AddTrack(b, path);
    if (buffer) {
        // Positions are shifted and rotated, directions only rotated. The stop is set back 0.35
        // from the end so that its posts stand on the track.
        const Vec3 end = toLocal * (rail.joints[1].position - rail.position);
        const Vec3 outward = toLocal * rail.joints[1].outward;
        AddBufferStop(b, end - outward * 0.35f, outward);
    }
    MeshRef mesh = b.Build();
    if (plain) cache.push_back({paths.front(), buffer, mesh});
    return mesh;
}

}  // namespace ym
