#pragma once

#include <vector>

#include "levelfile/LevelData.h"
#include "levelfile/TrackLayout.h"
#include "platform/core/Ref.h"

namespace ym {

class Canvas;
class RailBranch;
class Railcar;
class StuckWatch;

// Builds what keeps a level's player from being stuck without a word: the stuck watch, and on the
// level's HUD the "No moves left" banner with its halos on the undo and retry buttons, the quiet
// dead-end warning and the hint's hand.
class AdviceBuilder {
public:
    static constexpr const char* kNoMoves = "No moves left";
    static constexpr const char* kDeadEnd = "This yard can't be cleared any more: undo or retry";

    // `track` is the level's, built and checked by the level builder; `sidings` in level order,
    // `railcars` per siding as the level put them, from the head.
    static StuckWatch* Build(const LevelData& level, const TrackLayout& track, Canvas& hud,
                             std::vector<Ref<RailBranch>> sidings,
                             std::vector<std::vector<Ref<Railcar>>> railcars);
};

}  // namespace ym
