#pragma once

#include <string>
#include <vector>

#include "common/ElementColor.h"

namespace ym {

// One railcar of a siding, as the level file gives it.
struct RailcarData {
    ElementColor color = ElementColor::Blue;
    bool hidden = false;
};

// One siding: its id ("A"), its rail count, whether it has a locomotive, and its railcars from the
// head outwards.
struct SidingData {
    std::string id;
    int rails = 0;
    bool locomotive = true;
    std::vector<RailcarData> railcars;
};

// One scripted tutorial move, by siding ids.
struct TutorialStepData {
    std::string from;
    std::string to;
};

// A level as its file describes it: compact and hand-editable. The level builder turns it into
// the scene (track, branches, railcars, locomotives and the rest).
struct LevelData {
    std::string name;
    std::vector<SidingData> sidings;
    std::vector<TutorialStepData> tutorial;

    // Index of the siding with this id, or -1.
    int FindSiding(const std::string& id) const;
};

}  // namespace ym
