#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Tutorial;

// Carries the tutorial's arrow from the middle of the siding it points at (where the tutorial puts
// its pointer) to just in front of that siding's open end, so that the arrow points up at the run
// to tap without hiding any railcar. While no step is shown it stays with the pointer, out of view.
class TutorialArrow : public Component {
public:
    // How far in front of the open end the arrow stands.
    static constexpr float kAhead = 1.8f;

    // Level data.
    Ref<Tutorial> m_Tutorial;

    void OnLateUpdate() override;
};

}  // namespace ym
