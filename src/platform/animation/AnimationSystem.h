#pragma once

#include <vector>

#include "platform/idle/Activity.h"
#include "platform/idle/AmbientMode.h"

namespace ym {

class Animation;
class Animator;

// Frame step 8: advances every enabled Animation and Animator on an active object on scaled time,
// applies their values and fires their events (in creation order, Animations first). Ambient clips
// play by `ambient` (AnimationPlayer::Advance). Active when a clip that is not ambient played on;
// settling while an ambient clip is on its way to rest.
class AnimationSystem {
public:
    Activity Advance(float dt, AmbientMode ambient = AmbientMode::Run);

private:
    std::vector<Animation*> m_Animations;  // reused every frame
    std::vector<Animator*> m_Animators;
};

}  // namespace ym
