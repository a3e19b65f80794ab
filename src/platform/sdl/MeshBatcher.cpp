/*
 * Sorts a pass's draws, gives each a batch number, then appends their instances to the stream
 * batch by batch. Group searches all batches for a matching kind, while Chain searches backwards
 * and stops where joining would change the blending. Both write the rank and batch fields of the
 * draws and reorder the caller's list, so the first sort has to finish before ranks are given.
 */
#include "platform/sdl/MeshBatcher.h"

#include <algorithm>

#include "platform/sdl/InstanceStream.h"

namespace ym {

bool MeshBatcher::SameKind(const MeshBatch& a, const MeshBatch& b) {
    return a.gpu == b.gpu && a.first == b.first && a.count == b.count && a.lightMask == b.lightMask &&
           a.lit == b.lit && a.receiveShadows == b.receiveShadows && a.mirrored == b.mirrored &&
           a.outlined == b.outlined;
}

void MeshBatcher::Group(std::vector<Draw>& draws, InstanceStream& instances, std::vector<MeshBatch>& out) {
    out.clear();
    std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        return a.tier != b.tier ? a.tier < b.tier : a.depth < b.depth;
    });
    for (uint32_t i = 0; i < draws.size(); ++i) {
        Draw& draw = draws[i];
        // The rank records the depth order, which the second sort would otherwise lose when it
        // regroups by batch.
        draw.rank = i;
        auto it =
            std::find_if(out.begin(), out.end(), [&](const MeshBatch& b) { return SameKind(b, draw.key); });
        if (it == out.end()) {
            out.push_back(draw.key);
            it = out.end() - 1;
            it->instances = 0;
        }
        draw.batch = static_cast<uint32_t>(it - out.begin());
        ++it->instances;
    }
    // Each batch's instances side by side, nearest first.
    std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        return a.batch != b.batch ? a.batch < b.batch : a.rank < b.rank;
    });
    // The stream may already hold instances, so numbering continues from its size: with 10 there,
    // batches of 3 and 2 start at 10 and 13. The Add loop below must follow the same order.
    uint32_t next = instances.size();
    for (MeshBatch& batch : out) {
        batch.firstInstance = next;
        next += batch.instances;
    }
    for (const Draw& draw : draws) instances.Add(*draw.model, draw.color);
}

void MeshBatcher::Chain(std::vector<Draw>& draws, InstanceStream& instances, std::vector<MeshBatch>& out) {
    out.clear();
    std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.depth > b.depth; });
    for (uint32_t i = 0; i < draws.size(); ++i) {
        Draw& draw = draws[i];
        draw.rank = i;
        // Back through the batches, past those it does not overlap, to one of its kind.
        uint32_t joined = static_cast<uint32_t>(out.size());
        for (uint32_t b = static_cast<uint32_t>(out.size()); b-- > 0;) {
            // Kind is tested before cover: overlapping a batch of its own kind is harmless, since
            // its instances stay far to near. For kinds A, B, A the last draw joins the first
            // batch unless it overlaps B.
            if (SameKind(out[b], draw.key)) {
                joined = b;
                break;
            }
            bool covered = false;
            // Only draws before i have a batch number from this call; later ones may hold an old
            // value.
            for (uint32_t k = 0; k < i && !covered; ++k)
                covered = draws[k].batch == b && Overlap(draws[k].screen, draw.screen);
            if (covered) break;
        }
        if (joined == out.size()) {
            out.push_back(draw.key);
            out.back().instances = 0;
        }
        draw.batch = joined;
        ++out[joined].instances;
    }
    uint32_t next = instances.size();
    for (MeshBatch& batch : out) {
        batch.firstInstance = next;
        next += batch.instances;
    }
    // Within a batch far to near still, for the draws of one kind that do overlap.
    std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        return a.batch != b.batch ? a.batch < b.batch : a.rank < b.rank;
    });
    for (const Draw& draw : draws) instances.Add(*draw.model, draw.color);
}

bool MeshBatcher::Overlap(const Vec4& a, const Vec4& b) {
    // Touching edges count as overlap, which at worst costs an extra batch.
    return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

Vec4 MeshBatcher::ScreenBounds(const Mat4& modelViewProjection, const Vec3& boxMin, const Vec3& boxMax) {
    Vec4 bounds(1e30f, 1e30f, -1e30f, -1e30f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 takes the maximum x and z and the minimum y.
        const Vec3 corner((i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                          (i & 4) ? boxMax.z : boxMin.z);
        const Vec4 clip = modelViewProjection * Vec4(corner, 1.0f);
        // Dividing by a w near zero or negative would give huge or flipped positions, so the whole
        // screen is reported.
        if (clip.w <= 1e-6f) return {-1.0f, -1.0f, 1.0f, 1.0f};
        const Vec2 ndc = Vec2(clip) / clip.w;
        bounds = Vec4(glm::min(Vec2(bounds), ndc), glm::max(Vec2(bounds.z, bounds.w), ndc));
    }
    return bounds;
}

}  // namespace ym
