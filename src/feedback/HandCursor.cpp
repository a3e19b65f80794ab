/*
 * Moves a hand image with the pointer and animates it on button changes. Creation switches the
 * object off, so something else has to activate it before it is seen. The animation and the camera
 * are handled separately, and either may be absent.
 */
#include "feedback/HandCursor.h"

#include "platform/animation/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace ym {

void HandCursor::OnCreate() {
    sceneObject().SetActive(false);
}

void HandCursor::OnUpdate() {
    if (Animation* animation = m_HandAnimation.get()) {
        if (Input::GetMouseButtonDown(0)) {
            animation->Play("Press");
        } else if (Input::GetMouseButtonUp(0)) {
            animation->Play("Release");
        }
    }
    if (Camera* camera = m_UICamera.get()) {
        const Vec2 pointer = Input::mousePosition();
        sceneObject().setPosition(camera->ScreenToWorldPoint(Vec3(pointer, 0.0f)));
        // The world position is set first and its local depth then cleared, which keeps the hand
        // in its parent's plane whatever depth the camera gave.
        Vec3 local = sceneObject().localPosition();
        local.z = 0.0f;
        sceneObject().setLocalPosition(local);
    }
}

}  // namespace ym
