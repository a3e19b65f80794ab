/*
 * Reads the direction from the object on each call, caching nothing.
 */
#include "platform/render/Light.h"

#include "platform/core/SceneObject.h"

namespace ym {

Vec3 Light::direction() const {
    return sceneObject().forward();
}

}  // namespace ym
