#pragma once

#include <string>
#include <vector>

#include "levelfile/LevelData.h"
#include "levelfile/TrackLayout.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ym {

class MeshRenderer;
class Rail;
class RailBranch;
class SceneObject;

// Turns a level description into the objects of its scene: the track (rails with their joints and
// path-point groups), the branches with their boxes, heads, area highlights and sounds, the
// railcars and locomotives, the camera and light, and the level's controllers. The one place that
// knows the yard's geometry, together with TrackLayout.
class LevelBuilder {
public:
    // Builds into the active scene on `layout`, the level's track as the parser hands it out
    // (TrackLayout::Build of `level`), which it checks and the stuck watch's rules then share. False,
    // with a one-line reason, when the track is unsound.
    static bool Build(const LevelData& level, const TrackLayout& layout, const std::string& source,
                      std::string& error);

    // One rail piece from its layout, as a child of `parent` (placed at the layout's world position).
    static Rail* BuildRail(const TrackLayout::Rail& layout, SceneObject* parent, bool spawnable = false);

    // Gives `o` a model: the mesh, drawn with one material per slot. The renderer, for its settings.
    static MeshRenderer* AddModel(SceneObject* o, MeshRef mesh, std::vector<MaterialRef> materials);
    // What a siding is tapped by and shows its selection with, a level's or a booster piece's: the
    // highlight on `area`, and on the branch's own object a trigger box (centre and size in its
    // space) and the select sound.
    static void AddBranchTargets(RailBranch& branch, SceneObject* area, const Vec3& boxCenter,
                                 const Vec3& boxSize);
};

}  // namespace ym
