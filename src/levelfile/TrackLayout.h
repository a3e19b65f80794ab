#pragma once

#include <string>
#include <vector>

#include "levelfile/LevelData.h"
#include "platform/math/Math.h"

namespace ym {

// The geometry of a level's track, worked out from its level data with no engine objects: every
// rail with its joints and path points in world space, and every siding's branch box, head and
// locomotive place. The builder turns it into scene objects; the validator checks it.
//
// The yard, seen from above with +z away from the player (up the screen):
//   - sidings side by side along x, kSidingSpacing apart and centred on x = 0 (with room for the
//     lead's centre piece between the two middle ones when their number is even), their open ends on
//     z = 0 and their heads (and locomotives) at the far end;
//   - the lead track along z = kLeadZ, made of one fork rail per siding (up into the siding, left
//     and right along the lead), with the centre fork also turning down to the centre stub;
//   - the centre stub: a plain rail on x = 0 below the lead, the rail with the smallest z on the
//     centre line, which the extra-rail booster replaces by its piece.
struct TrackLayout {
    static constexpr float kRailLength = 2.0f;
    static constexpr float kSidingSpacing = 2.0f;
    static constexpr float kLeadZ = -3.0f;
    static constexpr float kCentreForkHalfWidth = 1.0f;
    static constexpr float kBranchBoxWidth = 2.4f;
    static constexpr float kBranchBoxHeight = 2.0f;
    static constexpr float kLocomotiveGap = 1.6f;
    // Spacing of path points along curves.
    static constexpr float kPointSpacing = 0.25f;

    struct Joint {
        Vec3 position{0.0f};
        Vec3 outward{0.0f};  // the direction of travel when leaving the rail through this joint
        bool operator==(const Joint&) const = default;
    };
    struct Path {
        int from = 0;
        int to = 0;
        std::vector<Vec3> points;  // from joint `from` to joint `to`
        bool operator==(const Path&) const = default;
    };
    struct Rail {
        enum class Kind { Siding, Fork, Stub };
        Kind kind = Kind::Siding;
        std::string name;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::vector<Joint> joints;
        std::vector<Path> paths;
        int siding = -1;         // the siding that lists it, or -1
        int indexInSiding = -1;  // branch order: 0 at the head
        bool operator==(const Rail&) const = default;
    };
    struct Siding {
        std::string id;
        float x = 0.0f;
        Vec3 branchPosition{0.0f};
        Vec3 head{0.0f};
        Vec3 boxSize{0.0f};  // centred on branchPosition
        Vec3 locomotive{0.0f};
        bool hasLocomotive = true;
        std::vector<int> rails;  // indices into `rails`, head first
        bool operator==(const Siding&) const = default;
    };

    // A meeting point of two rail ends that level elements can stand at.
    struct Spot {
        Vec3 position{0.0f};
        Vec3 along{0.0f, 0.0f, 1.0f};  // the direction of the track there
    };
    struct LeadPiece {
        std::string name;  // a siding id, or "centre"
        float left = 0.0f;
        float right = 0.0f;
        bool operator==(const LeadPiece&) const = default;
    };

    std::vector<Rail> rails;
    std::vector<Siding> sidings;
    std::vector<LeadPiece> lead;  // left to right
    int stubRail = -1;
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};

    // Reads nothing but the sidings (their ids, rails and locomotives): a level's track is known as
    // soon as its sidings are, so the parser's layout is the builder's.
    static TrackLayout Build(const LevelData& level);
    // How many layouts Build has made in this process: a level start makes one, shared by the
    // parser, the level builder and the stuck watch's rules.
    static int BuildCount();

    // Exact: two builds of one level agree to the bit.
    bool operator==(const TrackLayout&) const = default;

    // "A": the open end of siding A; "A/B": where the lead pieces A and B meet. False when there is
    // no such place.
    bool FindSpot(const std::string& text, Spot& out) const;
    // The world position of rail `rail` (from the head) of a siding.
    Vec3 SidingRailPosition(int siding, int rail) const;

    // Points from joint a to joint b: a cubic curve that leaves a against its outward direction and
    // arrives at b along b's, so straight rails give straight lines.
    static std::vector<Vec3> CurveBetween(const Joint& a, const Joint& b);
};

}  // namespace ym
