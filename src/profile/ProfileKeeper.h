#pragma once

#include "platform/core/Component.h"

namespace ym {

// Lives for the whole run and writes the profile at the end of every frame that changed it without
// saving (coins credited by fares), so that a burst of coins costs one save; and saves when the
// application goes to the background or quits.
class ProfileKeeper : public Component {
public:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    uint32_t m_PauseSubscription = 0;
};

}  // namespace ym
