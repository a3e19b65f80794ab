/*
 * Overwrites the rotation on every update, so a turning parent has no lasting effect.
 */
#include "elements/LookAtCamera.h"

#include "platform/core/SceneObject.h"

namespace ym {

void LookAtCamera::OnUpdate() {
    sceneObject().setRotation(math::Euler(m_EulerAngles));
}

}  // namespace ym
