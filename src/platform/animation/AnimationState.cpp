/*
 * Keeps a state's time, enabled flag and event bookkeeping in step; setters that change the time
 * or enabled flag end in Touch, so a player in the middle of firing sees the change.
 */
#include "platform/animation/AnimationState.h"

namespace ym {

AnimationState::AnimationState(std::string name, AnimationClipRef clip)
    : m_Name(std::move(name)), m_Clip(std::move(clip)) {
    if (m_Clip) m_WrapMode = m_Clip->wrapMode();
}

void AnimationState::setTime(float time) {
    m_Time = time;
    // An externally driven state keeps its event window, so events between two set times still
    // fire.
    if (m_Advancing) m_EventFresh = true;
    Touch();
}

float AnimationState::normalizedTime() const {
    const float l = length();
    return l > 0.0f ? m_Time / l : 0.0f;
}

void AnimationState::setNormalizedTime(float normalizedTime) {
    setTime(normalizedTime * length());
}

void AnimationState::setEnabled(bool enabled) {
    if (enabled && !m_Enabled) m_EventFresh = true;
    if (!enabled) m_Advancing = false;
    m_Enabled = enabled;
    Touch();
}

void AnimationState::Restart() {
    m_Time = 0.0f;
    m_Enabled = true;
    m_Advancing = true;
    m_EventTime = 0.0f;
    m_EventFresh = true;
    Touch();
}

void AnimationState::Halt() {
    m_Time = 0.0f;
    m_Enabled = false;
    m_Advancing = false;
    m_EventTime = 0.0f;
    m_EventFresh = true;
    Touch();
}

}  // namespace ym
