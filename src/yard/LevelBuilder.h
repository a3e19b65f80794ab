#pragma once

#include <string>

#include "levelfile/LevelData.h"
#include "levelfile/TrackLayout.h"

namespace ym {

class Rail;
class SceneObject;

// Turns a level description into the objects of its scene: the track (rails with their joints and
// path-point groups), the branches with their boxes, heads, area highlights and sounds, the
// railcars and locomotives, the camera and light, and the level's controllers. The one place that
// knows the yard's geometry, together with TrackLayout.
class LevelBuilder {
public:
    // Builds into the active scene. False, with a one-line reason, when the track is unsound.
    static bool Build(const LevelData& level, const std::string& source, std::string& error);

    // One rail piece from its layout, as a child of `parent` (placed at the layout's world position).
    static Rail* BuildRail(const TrackLayout::Rail& layout, SceneObject* parent, bool spawnable = false);
};

}  // namespace ym
