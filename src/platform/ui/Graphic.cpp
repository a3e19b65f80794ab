/*
 * Gives the object a RectTransform at creation, keeping one already there.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace ym {

void Graphic::OnCreate() {
    sceneObject().GetOrAddComponent<RectTransform>();
}

}  // namespace ym
