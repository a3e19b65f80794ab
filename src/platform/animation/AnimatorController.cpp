/*
 * Builds the description of a clip state machine by appending to separate lists of states, trigger
 * transitions and exit transitions. Transitions name their states and are stored unchecked, so
 * they may be added before those states exist.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/services/Log.h"

namespace ym {

void AnimatorController::AddState(std::string name, AnimationClipRef clip, float speed, bool loop) {
    if (FindState(name) >= 0) {
        Log::Warning("animator controller: a second state named \"" + name + "\" is ignored");
        return;
    }
    m_States.push_back(State{std::move(name), std::move(clip), speed, loop});
}

void AnimatorController::AddTransition(std::string from, std::string trigger, std::string to) {
    m_Transitions.push_back(Transition{std::move(from), std::move(trigger), std::move(to)});
}

void AnimatorController::AddExitTransition(std::string from, std::string to) {
    m_ExitTransitions.push_back(ExitTransition{std::move(from), std::move(to)});
}

// A name that was set wins even if no state bears it. The reference may point into m_States, so a
// later AddState can invalidate it.
const std::string& AnimatorController::defaultState() const {
    if (!m_DefaultState.empty() || m_States.empty()) return m_DefaultState;
    return m_States.front().name;
}

int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace ym
