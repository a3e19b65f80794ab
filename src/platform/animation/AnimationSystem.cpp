#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Find.h"

namespace ym {

void AnimationSystem::Advance(float dt) {
    m_Animations.clear();
    FindAll(m_Animations);
    for (Animation* a : m_Animations)
        // An earlier event this frame may have turned it off.
        if (!a->isDestroying() && a->isActiveAndEnabled()) a->m_Player.Step(dt);

    m_Animators.clear();
    FindAll(m_Animators);
    for (Animator* a : m_Animators)
        if (!a->isDestroying() && a->isActiveAndEnabled()) a->Step(dt);
}

}  // namespace ym
