#include "railcar/RailcarRoof.h"

#include "platform/core/SceneObject.h"

namespace ym {

void RailcarRoof::OnLateUpdate() {
    const SceneObject* railcar = sceneObject().parent();
    if (!railcar || railcar->rotation() == m_RailcarRotation) return;
    m_RailcarRotation = railcar->rotation();
    // Level with the world, turned as the yard is: up the screen is up the sidings.
    sceneObject().setRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace ym
