#pragma once

#include "platform/core/Component.h"

namespace ym {

// The HUD retry button: abandons the level and starts it again.
class RetryButton : public Component {
public:
    void OnCreate() override;
    // Bound to the button's tap; ignored once the level is won or lost.
    void OnRetryButtonTap();
};

}  // namespace ym
