#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

// Holds its object at fixed world Euler angles whatever its parent does (labels that face the camera).
class LookAtCamera : public Component {
public:
    // Level data, in degrees.
    Vec3 m_EulerAngles{0.0f};

    void OnUpdate() override;
};

}  // namespace ym
