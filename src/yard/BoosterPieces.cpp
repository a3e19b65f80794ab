/*
 * Builds the extra-rail pieces in code and hands them out as two shared prefabs, one for each
 * direction. BuildPiece lays out the fork, the new stub and the siding in the root's frame, with
 * the fork's centre as origin, then ties branch and first rail together in a SupportRails on the
 * root. Joints link by position when the track is rebuilt, so the end coordinates of neighbouring
 * rails have to agree.
 */
#include "yard/BoosterPieces.h"

#include "levelfile/TrackLayout.h"
#include "platform/core/SceneObject.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "track/SupportRails.h"
#include "yard/LevelBuilder.h"
#include "yard/YardPrefabs.h"

namespace ym {

namespace {

using Joint = TrackLayout::Joint;

// The outward directions point away from the rail at each end. The rail's position is the
// midpoint, so ends at z -1 and -3 put it at z -2.
TrackLayout::Rail PlainRail(const char* name, const Vec3& a, const Vec3& aOut, const Vec3& b,
                            const Vec3& bOut) {
    TrackLayout::Rail rail;
    rail.kind = TrackLayout::Rail::Kind::Stub;
    rail.name = name;
    rail.position = (a + b) * 0.5f;
    rail.joints = {{a, aOut}, {b, bOut}};
    rail.paths.push_back({0, 1, TrackLayout::CurveBetween(rail.joints[0], rail.joints[1])});
    return rail;
}

SceneObject* BuildPiece(int d, SceneObject* parent) {
    const float side = -static_cast<float>(d);  // the siding leaves towards -x for direction 1
    SceneObject* root = SceneObject::Create(d == 1 ? "Support Rails" : "Support Rails (other way)", parent);

    // The fork where the stub was, joined above to the track, sideways to the piece's siding and
    // below to the new stub.
    TrackLayout::Rail fork;
    fork.kind = TrackLayout::Rail::Kind::Fork;
    fork.name = "Piece fork";
    fork.joints = {{{0.0f, 0.0f, 1.0f}, {0, 0, 1}},
                   {{side, 0.0f, 0.0f}, {side, 0, 0}},
                   {{0.0f, 0.0f, -1.0f}, {0, 0, -1}}};
    // Visits each pair of joints once, 0-1, 0-2 and 1-2, so the fork gets a path between any two
    // of its ends.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            fork.paths.push_back({i, j,
                                  TrackLayout::CurveBetween(fork.joints[static_cast<std::size_t>(i)],
                                                            fork.joints[static_cast<std::size_t>(j)])});
    LevelBuilder::BuildRail(fork, root);
    // The stub's top end shares z -1 with the fork's lower joint. It is 2 long like the fork, so a
    // next piece centred at z -2 meets the track at the same joint.
    LevelBuilder::BuildRail(PlainRail("Piece stub", {0, 0, -1}, {0, 0, 1}, {0, 0, -3}, {0, 0, -1}), root);

    // The container: rails of direction 1 sit at container z 8, those of -1 at z 0.
    const float containerZ = d == 1 ? -8.0f : 0.0f;
    SceneObject* container = SceneObject::Create("Rails", root);
    container->setLocalPosition({0.0f, 0.0f, containerZ});

    SceneObject* first = Instantiate(YardPrefabs::StraightRail(), container);
    if (d == 1) {
        // The container's shift cancels out: 8 - 8 = 0 puts the rail level with the fork, centred
        // at x -2 in the root's frame.
        first->setLocalPosition({-2.0f, 0.0f, 8.0f});
        first->setLocalEulerAngles({0.0f, -90.0f, 0.0f});
    } else {
        first->setLocalPosition({2.0f, 0.0f, 0.0f});
        first->setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    }

    // The piece's branch, sized for one rail; turned half round for direction 1 so that its head
    // lies at the far end of its rails.
    SceneObject* branchObject = SceneObject::Create("Piece siding", container);
    // Undoing the container's shift sets the branch on the first rail's centre, x -2 or 2 at z 0
    // of the root.
    branchObject->setLocalPosition({-2.0f * static_cast<float>(d), 0.0f, -containerZ});
    if (d == 1) branchObject->setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto* branch = branchObject->AddComponent<RailBranch>();
    SceneObject* head = SceneObject::Create("Head", branchObject);
    // With the half turn this lands at x -3 for direction 1, and without it at x 3 for -1. Both
    // are the end away from the fork, whose side joint is at x -1 or 1.
    head->setLocalPosition({1.0f, 0.0f, 0.0f});
    branch->m_Head = head;
    SceneObject* area = SceneObject::Create("Area", branchObject);
    area->setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    area->setLocalScale({1.0f, 1.0f, 0.5f});
    // Growth copies the same prefab as the first rail, so added rails match it.
    branch->m_StraightRailTemplate = YardPrefabs::StraightRail();
    LevelBuilder::AddBranchTargets(*branch, area, {0.0f, 0.5f, 0.0f},
                                   {2.0f, TrackLayout::kBranchBoxHeight, TrackLayout::kBranchBoxWidth});

    auto* piece = root->AddComponent<SupportRails>();
    piece->m_RailBranch = branch;
    piece->m_FirstStraightRail = first->GetComponent<Rail>();
    return root;
}

}  // namespace

PrefabRef BoosterPieces::Piece(int direction) {
    // Both prefabs are made on the first call, whichever direction it asks for, and later calls
    // reuse them.
    static const PrefabRef forward =
        MakePrefab("SupportRails", [](SceneObject* parent) { return BuildPiece(1, parent); });
    static const PrefabRef backward =
        MakePrefab("SupportRails (other way)", [](SceneObject* parent) { return BuildPiece(-1, parent); });
    // Any value other than -1 gives the forward piece.
    return direction == -1 ? backward : forward;
}

}  // namespace ym
