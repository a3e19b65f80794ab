#pragma once

#include "platform/core/Component.h"

namespace ym {

// What the yard's rules tell the level as a whole: the last train has left (won), a bomb has gone
// off (lost). The level's controller implements it; the rules find it like any other component and
// so need to know nothing of the game's flow above them.
class LevelOutcome : public Component {
public:
    virtual void Win() = 0;
    virtual void Lose() = 0;
    // True once the level is lost: a departure that was under way stops there.
    virtual bool lost() const = 0;
};

}  // namespace ym
