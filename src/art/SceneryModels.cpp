#include "art/SceneryModels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "art/MeshBuilder.h"
#include "art/TrackModels.h"

namespace ym {

std::vector<MeshRef> SceneryModels::Setting(const TrackLayout& layout, bool standing) {
    MeshBuilder ground("Setting ground");
    // What stands is cut into tiles, so that the renderer leaves out the ones out of sight.
    constexpr float kTile = 16.0f;
    std::map<std::pair<int, int>, MeshBuilder> tiles;
    auto tileAt = [&](float x, float z) -> MeshBuilder& {
        const std::pair<int, int> key(static_cast<int>(std::floor(x / kTile)),
                                      static_cast<int>(std::floor(z / kTile)));
        return tiles.try_emplace(key, "Setting").first->second;
    };
    // The tracks the trains leave by, from each siding's head out of the picture.
    for (const TrackLayout::Siding& s : standing ? std::vector<TrackLayout::Siding>{} : layout.sidings) {
        if (!s.hasLocomotive) continue;
        // Long enough to run out of the picture over the HUD.
        constexpr float length = 26.0f;
        std::vector<Vec3> path = {s.head, s.head + Vec3(0.0f, 0.0f, length)};
        const int count = static_cast<int>(length / TrackModels::kSleeperSpacing);
        for (int k = 0; k < count; ++k) {
            const Vec3 at =
                s.head + Vec3(0.0f, 0.0f, (static_cast<float>(k) + 0.5f) * TrackModels::kSleeperSpacing);
            TrackModels::AddSleeper(ground, at, {0.0f, 0.0f, 1.0f},
                                    static_cast<uint32_t>(k * 31 + static_cast<int>(s.x * 7.0f) + 101));
        }
        TrackModels::AddTrack(ground, path);
    }
    // Buffer stops at both ends of the lead.
    if (!standing && !layout.lead.empty()) {
        TrackModels::AddBufferStop(ground, {layout.lead.front().left + 0.35f, 0.0f, TrackLayout::kLeadZ},
                                   {-1.0f, 0.0f, 0.0f});
        TrackModels::AddBufferStop(ground, {layout.lead.back().right - 0.35f, 0.0f, TrackLayout::kLeadZ},
                                   {1.0f, 0.0f, 0.0f});
    }

    // Trees, bushes and rocks on a jittered grid, beyond the yard and clear of the exit tracks and
    // of the ground below the lead that the extra-rail pieces may take; only tufts of grass and
    // flowers there, low enough for a new piece's gravel to cover. The grid reaches only as far as
    // the camera may look.
    const Vec3 lo = layout.boundsMin, hi = layout.boundsMax;
    const float keepLeft = lo.x - 0.8f, keepRight = hi.x + 0.8f;
    const float keepTop = hi.z + 40.0f, keepBottom = TrackLayout::kLeadZ - 16.0f;
    constexpr float kCell = 2.6f;
    const int fromX = static_cast<int>(std::floor((lo.x - 9.0f) / kCell));
    const int toX = static_cast<int>(std::ceil((hi.x + 9.0f) / kCell));
    const int fromZ = static_cast<int>(std::floor((keepBottom - 6.0f) / kCell));
    const int toZ = static_cast<int>(std::ceil((hi.z + 24.0f) / kCell));
    const Vec3 flowers[] = {
        {1.0f, 0.95f, 0.95f}, {1.0f, 0.85f, 0.25f}, {0.95f, 0.5f, 0.7f}, {0.7f, 0.65f, 1.0f}};
    for (int gx = fromX; gx <= toX; ++gx) {
        for (int gz = fromZ; gz <= toZ; ++gz) {
            const uint32_t seed = static_cast<uint32_t>((gx + 100) * 7349 + (gz + 100) * 3967);
            const float x =
                static_cast<float>(gx) * kCell + (MeshBuilder::Hash01(seed) - 0.5f) * kCell * 0.8f;
            const float z =
                static_cast<float>(gz) * kCell + (MeshBuilder::Hash01(seed + 1u) - 0.5f) * kCell * 0.8f;
            const float pick = MeshBuilder::Hash01(seed + 2u);
            const float size = 0.75f + 0.5f * MeshBuilder::Hash01(seed + 3u);
            const Vec3 at(x, 0.0f, z);
            MeshBuilder& b = standing ? tileAt(x, z) : ground;
            const bool inYard = x > keepLeft && x < keepRight && z > keepBottom && z < keepTop;
            if (inYard) {
                // Below the lead's gravel and beside the stub: grass and flowers.
                const bool lawn = z < TrackLayout::kLeadZ - 1.6f && std::abs(x) > 1.3f;
                if (standing || !lawn || pick > 0.55f) continue;
                if (pick < 0.3f) {
                    b.setColor(Vec3(0.4f, 0.62f, 0.3f));
                    for (int k = 0; k < 5; ++k) {
                        const float a = kTau * static_cast<float>(k) / 5.0f + pick * 9.0f;
                        const Vec3 foot = at + 0.12f * Vec3(std::cos(a), 0.0f, std::sin(a));
                        const Vec3 tip =
                            foot + Vec3(0.1f * std::cos(a), 0.22f + 0.08f * static_cast<float>(k % 2),
                                        0.1f * std::sin(a));
                        b.Frustum(foot, tip, 0.035f, 0.0f, 3, MeshBuilder::Caps::None);
                    }
                } else {
                    for (int k = 0; k < 3; ++k) {
                        const float a = kTau * static_cast<float>(k) / 3.0f + pick * 7.0f;
                        b.setColor(flowers[(seed + static_cast<uint32_t>(k)) % 4]);
                        b.Ball(at + Vec3(0.22f * std::cos(a), 0.09f, 0.22f * std::sin(a)), Vec3(0.075f), 0);
                    }
                }
                continue;
            }
            // On a locomotive's way out only low bushes, clear of the engine.
            float exitGap = 1e9f;
            for (const TrackLayout::Siding& s : layout.sidings)
                if (s.hasLocomotive && z > s.head.z - 1.0f) exitGap = std::min(exitGap, std::abs(x - s.x));
            if (exitGap < 1.3f || !standing) continue;
            if (exitGap < 2.4f) {
                if (pick < 0.5f) {
                    b.setColor(glm::mix(Vec3(0.32f, 0.58f, 0.26f), Vec3(0.42f, 0.66f, 0.3f),
                                        MeshBuilder::Hash01(seed + 4u)));
                    b.Ball(at + Vec3(0.0f, 0.14f, 0.0f), Vec3(0.34f, 0.26f, 0.34f), 0, 0.15f, seed);
                }
                continue;
            }
            if (pick < 0.32f) {
                // A fir: a trunk and three stacked cones.
                b.setColor(Vec3(0.45f, 0.32f, 0.22f));
                b.Cylinder(at, at + Vec3(0.0f, 0.5f * size, 0.0f), 0.12f * size, 6, MeshBuilder::Caps::None);
                const Vec3 green = glm::mix(Vec3(0.2f, 0.5f, 0.3f), Vec3(0.28f, 0.58f, 0.28f),
                                            MeshBuilder::Hash01(seed + 4u));
                for (int k = 0; k < 3; ++k) {
                    b.setColor(green * (1.0f - 0.06f * static_cast<float>(k)));
                    const float base = (0.4f + 0.55f * static_cast<float>(k)) * size;
                    const float r = (1.0f - 0.22f * static_cast<float>(k)) * size;
                    b.Frustum(at + Vec3(0.0f, base, 0.0f), at + Vec3(0.0f, base + 1.1f * size, 0.0f), r, 0.0f,
                              7, MeshBuilder::Caps::None, false, MeshBuilder::Hash01(seed + 5u) * kTau);
                }
            } else if (pick < 0.6f) {
                // A round tree.
                b.setColor(Vec3(0.45f, 0.32f, 0.22f));
                b.Cylinder(at, at + Vec3(0.0f, 0.9f * size, 0.0f), 0.11f * size, 6, MeshBuilder::Caps::None);
                b.setColor(glm::mix(Vec3(0.36f, 0.62f, 0.26f), Vec3(0.5f, 0.7f, 0.28f),
                                    MeshBuilder::Hash01(seed + 4u)));
                b.Ball(at + Vec3(0.0f, 1.5f * size, 0.0f), Vec3(0.85f, 0.8f, 0.85f) * size, 0, 0.12f, seed);
            } else if (pick < 0.82f) {
                // A bush.
                b.setColor(glm::mix(Vec3(0.32f, 0.58f, 0.26f), Vec3(0.42f, 0.66f, 0.3f),
                                    MeshBuilder::Hash01(seed + 4u)));
                b.Ball(at + Vec3(0.0f, 0.25f * size, 0.0f), Vec3(0.6f, 0.45f, 0.6f) * size, 0, 0.15f, seed);
            } else if (pick < 0.9f) {
                // A rock.
                b.setColor(Vec3(0.6f, 0.6f, 0.62f) * (0.9f + 0.1f * MeshBuilder::Hash01(seed + 4u)));
                b.Ball(at + Vec3(0.0f, 0.1f, 0.0f), Vec3(0.42f, 0.3f, 0.36f) * size, 0, 0.2f, seed);
            }
        }
    }
    std::vector<MeshRef> meshes;
    if (!standing) meshes.push_back(ground.Build());
    for (auto& [key, tile] : tiles)
        if (tile.vertexCount() > 0) meshes.push_back(tile.Build());
    return meshes;
}

}  // namespace ym
