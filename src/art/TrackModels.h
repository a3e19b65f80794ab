#pragma once

#include <cstdint>
#include <vector>

#include "art/ModelKit.h"
#include "levelfile/TrackLayout.h"
#include "platform/render/Mesh.h"

namespace ym {

class MeshBuilder;

// The track: rail pieces with their gravel bed, sleepers and rails, buffer stops, and the ground the
// yard stands on.
class TrackModels : ModelKit {
public:
    // Track pieces: the heights of the gravel bed and the sleepers, and how far apart the sleepers lie.
    static constexpr float kBedTop = 0.05f;
    static constexpr float kSleeperTop = 0.1f;
    static constexpr float kSleeperSpacing = 0.4f;

    // The model of one rail piece in the rail's local space: a gravel bed, sleepers across the
    // track and two steel rails along each of its paths, painted (for the Painted material). Plain
    // straight pieces share one mesh; a stub ends in a buffer stop.
    static MeshRef TrackMesh(const TrackLayout::Rail& rail);
    // Track along world points (bed, sleepers, rails), appended to a painted mesh.
    static void AddTrack(MeshBuilder& mesh, const std::vector<Vec3>& path, bool bed = true);
    static void AddSleeper(MeshBuilder& b, const Vec3& at, const Vec3& direction, uint32_t seed);
    static void AddBufferStop(MeshBuilder& b, const Vec3& at, const Vec3& outward);
    static MeshRef Ground();
};

}  // namespace ym
