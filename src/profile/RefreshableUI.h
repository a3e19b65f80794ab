#pragma once

#include "platform/core/Component.h"

namespace ym {

// Base of the HUD widgets that show profile values. The virtual operations, in slot order: the start
// hook (shows the current value), Refresh, PlayAnimation.
class RefreshableUI : public Component {
public:
    void OnStart() override { Start(); }

    // Shows the current profile value.
    virtual void Refresh() {}
    // Plays the widget's credit animation.
    virtual void PlayAnimation() {}

protected:
    virtual void Start() { Refresh(); }
};

}  // namespace ym
