#include "screens/UnscaledAnimation.h"

#include "platform/animation/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"

namespace ym {

Animation* UnscaledAnimation::animation() const {
    if (!m_Animation) m_Animation = GetComponent<Animation>();
    return m_Animation.get();
}

AnimationState* UnscaledAnimation::currentState() const {
    // Looked up by name rather than kept: the Animation owns its states and may drop one.
    Animation* a = animation();
    return a && !m_CurClipName.empty() ? a->GetState(m_CurClipName) : nullptr;
}

void UnscaledAnimation::Play(const std::string& clip, OnAnimationEndDelegate onAnimationEnd) {
    Animation* a = animation();
    AnimationState* next = a ? a->GetState(clip) : nullptr;
    // One clip at a time: a state left enabled would blend with the new one.
    if (m_IsPlayingAnim) {
        AnimationState* previous = currentState();
        if (previous && previous != next) previous->setEnabled(false);
    }

    m_AccumTime = 0.0f;
    m_CurClipName = clip;
    m_OnAnimationEnd = std::move(onAnimationEnd);
    m_IsPlayingAnim = true;
    m_IsEndAnim = false;
    if (!next) {
        Log::Warning("UnscaledAnimation on \"" + sceneObject().name() + "\": no clip \"" + clip + "\"");
        m_IsEndAnim = true;
        return;
    }
    // A state started by the engine's Play would also advance on scaled time; take it over.
    if (next->isAdvancing()) next->setEnabled(false);
    next->setWeight(1.0f);
    next->setBlendMode(AnimationBlendMode::Blend);
    next->setNormalizedTime(0.0f);
    next->setEnabled(true);
}

void UnscaledAnimation::PauseAtBeginning(const std::string& animationName) {
    m_IsPlayingAnim = false;
    m_IsEndAnim = false;
    m_OnAnimationEnd = nullptr;
    Animation* a = animation();
    if (!a || !a->Play(animationName)) return;
    a->GetState(animationName)->setTime(0.0f);
    a->Sample();
    a->Stop();
}

float UnscaledAnimation::GetLength(const std::string& animationName) const {
    Animation* a = animation();
    AnimationState* state = a ? a->GetState(animationName) : nullptr;
    return state ? state->length() : 0.0f;
}

void UnscaledAnimation::SetDuration(const std::string& animationName, float duration) {
    if (duration <= 0.0f) return;
    Animation* a = animation();
    if (AnimationState* state = a ? a->GetState(animationName) : nullptr)
        state->setSpeed(state->length() / duration);
}

void UnscaledAnimation::OnStart() {
    // An object that plays automatically plays its default clip on real time instead.
    Animation* a = animation();
    if (a && a->playAutomatically() && a->clip()) {
        a->Stop();
        Play(a->clipName());
    }
}

void UnscaledAnimation::Finish() {
    if (AnimationState* state = currentState()) state->setEnabled(false);
    m_IsPlayingAnim = false;
    m_IsEndAnim = false;
    if (!m_OnAnimationEnd) return;
    // The callback may start the next play; it must find this one finished.
    OnAnimationEndDelegate callback = std::move(m_OnAnimationEnd);
    m_OnAnimationEnd = nullptr;
    const std::string clipName = m_CurClipName;
    callback(clipName);
}

void UnscaledAnimation::OnUpdate() {
    if (!m_IsPlayingAnim) return;
    AnimationState* state = currentState();
    // A clip that went away while playing ends like one that reached its end.
    if (m_IsEndAnim || !state) {
        Finish();
        return;
    }
    m_AccumTime += Time::unscaledDeltaTime() * state->speed();
    const float length = state->length();
    if (m_AccumTime >= length) {
        if (state->wrapMode() == WrapMode::Loop) {
            m_AccumTime = 0.0f;
        } else {
            m_AccumTime = length;
            m_IsEndAnim = true;
        }
    }
    state->setNormalizedTime(length > 0.0f ? m_AccumTime / length : 0.0f);
}

}  // namespace ym
