#pragma once

#include "platform/core/Component.h"

namespace ym {

// The one track-wide component of a level: builds the joint communication graph when it is created
// and rebuilds it whenever the track changes.
class Rails : public Component {
public:
    void OnCreate() override { Communicate(); }

    // Rebuilds every joint's list: its own rail's other joints in the rail's order, then every other
    // joint less than 0.001 away, in enumeration order. Barrier cuts are not applied here.
    void Communicate();
};

}  // namespace ym
