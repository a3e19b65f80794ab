/*
 * Sets up a single main camera over a plain background; nothing here can report a failure, so the
 * result is true each time.
 */
#include "app/yardmaster/StartupScene.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace ym {

bool BuildStartupScene(Scene& /*scene*/, std::string& /*error*/) {
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->setTag(Camera::kMainCameraTag);
    cameraObject->setPosition(Vec3(0.0f, 12.0f, -10.0f));
    // The direction is the position negated, so the camera faces the origin; change both together.
    cameraObject->setRotation(math::LookRotation(Vec3(0.0f, -12.0f, 10.0f)));
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->setClearFlags(Camera::ClearFlags::SolidColor);
    camera->setBackgroundColor(kStartupBackground);
    return true;
}

}  // namespace ym
