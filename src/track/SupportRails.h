#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Rail;
class RailBranch;

// The root of the extra-rail booster's piece: a small siding of its own that grows by straight rails.
class SupportRails : public Component {
public:
    // Level data.
    Ref<RailBranch> m_RailBranch;
    Ref<Rail> m_FirstStraightRail;

    RailBranch* railBranch() const { return m_RailBranch.get(); }

    // The first rail grows into view.
    void OnStart() override;
    // Lengthens the piece's branch by one straight rail; false when it cannot grow any more.
    bool UpSize(int direction = 1);
};

}  // namespace ym
