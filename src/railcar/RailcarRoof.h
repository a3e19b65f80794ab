#pragma once

#include "platform/core/Component.h"

namespace ym {

// Keeps a railcar's roof (its colour's symbol and what it carries) the right way round on the
// screen. A railcar that drove backwards into a siding stands reversed; its roof then turns half
// round, so that a triangle still points the way its colour's does, a padlock shows its keyhole to
// the player and what it carries stays on the far half of the roof, beside the symbol, not over it.
class RailcarRoof : public Component {
public:
    void OnLateUpdate() override;

    bool reversed() const { return m_Reversed; }

private:
    bool m_Reversed = false;
};

}  // namespace ym
