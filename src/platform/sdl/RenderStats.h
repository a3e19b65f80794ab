#pragma once

#include <cstdint>

namespace ym {

// What the renderer did in its last frame, for the measures in the README and for tests.
struct RenderStats {
    // The parts of a frame, for the draws of each.
    enum class Pass { Shadow = 0, Scene = 1, Outline = 2, Ui = 3 };
    static constexpr int kPasses = 4;

    bool drawn = false;  // false for a frame whose picture was the one before's
    int cameras = 0;
    int drawCalls = 0;  // every glDraw* call, the shadow map and the UI included
    int passDraws[kPasses] = {};
    Pass pass = Pass::Scene;  // the pass whose draws are being counted
    int64_t triangles = 0;
    int meshes = 0;                // meshes seen through cameras (a renderer per camera and material slot)
    int shadowCasters = 0;         // meshes drawn into the shadow map
    int staticMerges = 0;          // times the static renderers were merged again (0 or 1)
    int staticShadowRedraws = 0;   // times the static casters' shadows were drawn again (0 or 1)
    int outlined = 0;              // meshes outlined
    int particles = 0;             // particles drawn
    int uiItems = 0;               // images and texts of canvases drawn
    int labels = 0;                // world-space texts drawn
    double cpuMilliseconds = 0.0;  // time spent in Render on the CPU (GL calls only queue work)
    // Since the renderer started: both stay put while nothing new is shown.
    uint64_t meshUploads = 0;
    uint64_t textRenders = 0;

    int draws(Pass p) const { return passDraws[static_cast<int>(p)]; }
    void Draw(int64_t triangleCount) {
        ++drawCalls;
        ++passDraws[static_cast<int>(pass)];
        triangles += triangleCount;
    }
};

}  // namespace ym
