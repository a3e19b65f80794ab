#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

// Keeps a railcar's roof (its colour's symbol and what it carries) square to the screen, whichever
// way the railcar stands or turns: a railcar that drove backwards into a siding stands reversed and
// one on a booster piece stands sideways, yet a triangle must still point the way its colour's does,
// a padlock show its keyhole to the player and what the railcar carries stay on the far side of the
// symbol, beside it, not over it.
class RailcarRoof : public Component {
public:
    void OnLateUpdate() override;

private:
    Quat m_RailcarRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ym
