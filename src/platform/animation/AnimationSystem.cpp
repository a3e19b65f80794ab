#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Find.h"

namespace ym {

Activity AnimationSystem::Advance(float dt, AmbientMode ambient) {
    Activity activity;
    m_Animations.clear();
    FindAll(m_Animations);
    for (Animation* a : m_Animations)
        // An earlier event this frame may have turned it off.
        if (!a->isDestroying() && a->isActiveAndEnabled()) activity |= a->m_Player.Step(dt, ambient);

    m_Animators.clear();
    FindAll(m_Animators);
    for (Animator* a : m_Animators)
        if (!a->isDestroying() && a->isActiveAndEnabled()) activity |= a->Step(dt, ambient);
    return activity;
}

}  // namespace ym
