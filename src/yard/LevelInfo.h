#pragma once

#include <string>
#include <utility>
#include <vector>

#include "levelfile/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class RailBranch;

// What a built level knows about itself: its description and its sidings by id, for the tools and
// the headless runner (the game's rules never need it).
class LevelInfo : public Component {
public:
    LevelData data;
    std::vector<std::pair<std::string, Ref<RailBranch>>> sidings;  // in level order

    RailBranch* FindSiding(const std::string& id) const;
    // The id of a branch, or "" when it is none of the level's sidings (a booster piece).
    std::string IdOf(const RailBranch* branch) const;
};

}  // namespace ym
