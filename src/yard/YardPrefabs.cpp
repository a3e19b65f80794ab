/*
 * Describes a straight rail as a one-piece track layout and has the level builder make it, so
 * spawned rails and level rails share the same construction.
 */
#include "yard/YardPrefabs.h"

#include "levelfile/TrackLayout.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Resources.h"
#include "track/Rail.h"
#include "yard/LevelBuilder.h"

namespace ym {

PrefabRef YardPrefabs::StraightRail() {
    // The template is made on the first call and shared by later ones.
    static const PrefabRef prefab = MakePrefab("StraightRail", [](SceneObject* parent) {
        TrackLayout::Rail layout;
        layout.kind = TrackLayout::Rail::Kind::Siding;
        layout.name = "Straight Rail";
        const float half = TrackLayout::kRailLength * 0.5f;
        // The joints face outwards, away from the centre. They must be set before the path, whose
        // curve is computed from both.
        layout.joints = {{{0.0f, 0.0f, -half}, {0, 0, -1}}, {{0.0f, 0.0f, half}, {0, 0, 1}}};
        layout.paths.push_back({0, 1, TrackLayout::CurveBetween(layout.joints[0], layout.joints[1])});
        // Built at the origin, then placed under the parent with the same local values.
        Rail* rail = LevelBuilder::BuildRail(layout, nullptr, true);
        SceneObject& root = rail->sceneObject();
        if (parent) root.SetParent(parent, false);
        return &root;
    });
    return prefab;
}

void YardPrefabs::Register(Resources& resources) {
    resources.RegisterPrefab(kStraightRail, StraightRail());
}

}  // namespace ym
