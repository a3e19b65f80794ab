/*
 * Brings the siding's first rail in by animation at the start and hands later growth to the
 * branch.
 */
#include "track/SupportRails.h"

#include "platform/animation/Animation.h"
#include "platform/core/SceneObject.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {

void SupportRails::OnStart() {
    Rail* rail = m_FirstStraightRail.get();
    if (!rail) return;
    // Scaled to zero before the clip starts, so the model does not show at full size first.
    if (SceneObject* model = rail->railModel()) model->setLocalScale(Vec3(0.0f));
    if (Animation* animation = rail->GetComponent<Animation>()) animation->Play("Rail Spawn");
}

bool SupportRails::UpSize(int direction) {
    RailBranch* branch = m_RailBranch.get();
    return branch && branch->AddStraightRail(direction);
}

}  // namespace ym
