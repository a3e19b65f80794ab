#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

// Keeps the main camera framing the whole yard in portrait, with room above and below for the HUD,
// whatever the screen's aspect ratio.
class YardCamera : public Component {
public:
    // Level data: what must be seen.
    Vec3 m_BoundsMin{-5.0f, 0.0f, -5.0f};
    Vec3 m_BoundsMax{5.0f, 2.0f, 5.0f};
    float m_Pitch = 58.0f;         // degrees below the horizon
    float m_HudTop = 0.14f;        // share of the screen height kept free at the top
    float m_HudBottom = 0.16f;     // and at the bottom

    void OnCreate() override { Frame(); }
    void OnLateUpdate() override;
    void Frame();

private:
    float m_FramedAspect = 0.0f;
};

}  // namespace ym
