#pragma once

#include <cstdint>

namespace ym {

struct GlMesh;

// One instanced draw: an index range of a mesh with the mesh shader's switches, over a run of
// instances (places and colours) in the pass's InstanceStream.
struct MeshBatch {
    const GlMesh* gpu = nullptr;
    uint32_t first = 0;  // index range
    uint32_t count = 0;
    int lightMask = 0;
    bool lit = true;
    bool receiveShadows = true;
    bool mirrored = false;  // drawn with the other winding in front
    bool outlined = false;  // marks the stencil for the outline drawn round it
    uint32_t firstInstance = 0;
    uint32_t instances = 0;
};

}  // namespace ym
