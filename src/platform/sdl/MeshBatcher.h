#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/sdl/MeshBatch.h"

namespace ym {

class InstanceStream;

// Turns a pass's draws into as few instanced draws as keep its look: draws that differ only in
// their places and colours become one. Allocates nothing once its lists have grown to the frame.
class MeshBatcher {
public:
    // One object's draw of one index range with one material.
    struct Draw {
        MeshBatch key;  // everything but the instances
        const Mat4* model = nullptr;
        Vec4 color{1.0f};
        // Order: by tier (the static merges come after the rest, each in its own), then depth.
        int tier = 0;
        float depth = 0.0f;
        // Where it may cover the screen (x, y of the lower and the upper corner, -1 to 1), for
        // blended draws.
        Vec4 screen{-1.0f, -1.0f, 1.0f, 1.0f};
        uint32_t batch = 0;  // working space
        uint32_t rank = 0;
    };

    // Opaque draws, whose order only matters for speed: every draw joins the batch of its kind,
    // batches in the order of their first draw, near to far (hidden pixels are rejected early).
    // Appends the instances to `instances` and the batches to `out` (cleared first).
    void Group(std::vector<Draw>& draws, InstanceStream& instances, std::vector<MeshBatch>& out);
    // Blended draws, far to near as they must be where they overlap: a draw joins the last batch of
    // its kind when none of the draws after that batch covers any of its pixels (drawn earlier, it
    // looks the same), and starts a batch of its own otherwise.
    void Chain(std::vector<Draw>& draws, InstanceStream& instances, std::vector<MeshBatch>& out);

    // Where a box may cover the screen through `modelViewProjection`: all of it when the box
    // reaches the camera's plane.
    static Vec4 ScreenBounds(const Mat4& modelViewProjection, const Vec3& boxMin, const Vec3& boxMax);

    static bool SameKind(const MeshBatch& a, const MeshBatch& b);

private:
    static bool Overlap(const Vec4& a, const Vec4& b);
};

}  // namespace ym
