#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animation.h"
#include "platform/core/Find.h"

namespace ym {

void AnimationSystem::Advance(float dt) {
    m_Animations.clear();
    FindAll(m_Animations);
    for (Animation* a : m_Animations)
        // An earlier event this frame may have turned it off.
        if (!a->isDestroying() && a->isActiveAndEnabled())
            a->m_Player.Step(dt);
}

}  // namespace ym
