/*
 * Collects the Animations afresh each frame and steps them, then does the same for the Animators.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Find.h"

namespace ym {

bool AnimationSystem::Advance(float dt, bool holdAmbient) {
    bool moved = false;
    m_Animations.clear();
    FindAll(m_Animations);
    // Step stands left of ||, so it still runs once moved is true.
    for (Animation* a : m_Animations)
        // An earlier event this frame may have turned it off.
        if (!a->isDestroying() && a->isActiveAndEnabled()) moved = a->m_Player.Step(dt, holdAmbient) || moved;

    m_Animators.clear();
    FindAll(m_Animators);
    for (Animator* a : m_Animators)
        if (!a->isDestroying() && a->isActiveAndEnabled()) moved = a->Step(dt, holdAmbient) || moved;
    return moved;
}

}  // namespace ym
