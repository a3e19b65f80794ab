#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Animation;
class Camera;

// An on-screen hand that follows the pointer and plays "Press" and "Release" with the primary
// button. It hides itself when it is created.
class HandCursor : public Component {
public:
    // Level data.
    Ref<Animation> m_HandAnimation;
    Ref<Camera> m_UICamera;

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace ym
