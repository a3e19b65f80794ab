#include "railcar/RailcarRoof.h"

#include "platform/core/SceneObject.h"

namespace ym {

namespace {
// Turning along the lead the railcar faces sideways: the roof turns only once the railcar has
// clearly come round, not back and forth as it wavers about the sideways.
constexpr float kTurnAt = 0.3f;
}  // namespace

void RailcarRoof::OnLateUpdate() {
    const SceneObject* railcar = sceneObject().parent();
    if (!railcar) return;
    const float facing = railcar->forward().z;
    const bool reversed = m_Reversed ? facing < kTurnAt : facing < -kTurnAt;
    if (reversed == m_Reversed) return;
    m_Reversed = reversed;
    sceneObject().setLocalRotation(reversed ? math::Euler(0.0f, 180.0f, 0.0f) : Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace ym
