#pragma once

#include "platform/math/Math.h"

namespace ym {

// UI hit testing: a press over a UI graphic belongs to the UI (and to its button, if any).
class UISystem {
public:
    // True when the press at this screen point hit the UI, so that it must not reach the scene.
    bool HandlePress(const Vec2& screenPosition);
};

}  // namespace ym
