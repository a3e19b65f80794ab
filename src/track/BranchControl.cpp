/*
 * Hands out the shared branch state, creating it on a new object when the search finds none.
 */
#include "track/BranchControl.h"

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"

namespace ym {

BranchControl& BranchControl::Current() {
    if (BranchControl* control = FindFirst<BranchControl>(true)) return *control;
    return *SceneObject::Create("Branch Control")->AddComponent<BranchControl>();
}

}  // namespace ym
