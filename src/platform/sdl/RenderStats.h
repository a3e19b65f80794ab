#pragma once

#include <cstdint>

namespace ym {

// What the renderer did in its last frame, for the measures in the README and for tests.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // every glDraw* call, the shadow map and the UI included
    int64_t triangles = 0;
    int meshes = 0;         // mesh draws seen through cameras (a renderer per camera and material slot)
    int shadowCasters = 0;  // mesh draws into the shadow map
    int outlined = 0;       // outline draws
    int particles = 0;      // particles drawn
    int uiItems = 0;        // images and texts of canvases drawn
    int labels = 0;         // world-space texts drawn
    double cpuMilliseconds = 0.0;  // time spent in Render on the CPU (GL calls only queue work)
    // Since the renderer started: both stay put while nothing new is shown.
    uint64_t meshUploads = 0;
    uint64_t textRenders = 0;

    void Draw(int64_t triangleCount) {
        ++drawCalls;
        triangles += triangleCount;
    }
};

}  // namespace ym
