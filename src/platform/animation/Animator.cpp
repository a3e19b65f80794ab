/*
 * Runs a state machine on top of an AnimationPlayer, playing one of the controller's states at a
 * time. setController turns named states and transitions into index tables; an index means the
 * same state in the controller and the player, which needs state names to be unique. SetTrigger
 * only raises a flag. Step uses up at most one flag, then advances, applies and fires events, and
 * last follows an exit transition if the clip ended.
 */
#include "platform/animation/Animator.h"

#include "platform/services/Trace.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/services/Log.h"

namespace ym {

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    m_Controller = std::move(controller);
    // Trigger flags are not cleared here, so a trigger set before the controller arrives can still
    // cause a transition.
    m_Player.Clear();
    m_Transitions.clear();
    m_ExitTo.clear();
    m_Current = -1;
    if (!m_Controller) return;
    const AnimatorController& c = *m_Controller;

    for (const AnimatorController::State& state : c.states()) {
        AnimationState* s = m_Player.Add(state.name, state.clip);
        s->setSpeed(state.speed);
        // ClampForever holds the last pose while the machine waits for a trigger; Finish would
        // stop a Once state.
        s->setWrapMode(state.loop ? WrapMode::Loop : WrapMode::ClampForever);
    }

    auto warn = [&](const std::string& what) {
        Log::Warning("Animator on \"" + sceneObject().name() + "\": " + what);
    };
    // Each state's own transitions first, then those from any state.
    for (int from = 0; from < static_cast<int>(c.states().size()); ++from) {
        for (const AnimatorController::Transition& t : c.transitions()) {
            if (t.from != c.states()[static_cast<std::size_t>(from)].name) continue;
            const int to = c.FindState(t.to);
            if (to < 0) {
                warn("transition to the unknown state \"" + t.to + "\"");
                continue;
            }
            m_Transitions.push_back({from, TriggerIndex(t.trigger), to});
        }
    }
    for (const AnimatorController::Transition& t : c.transitions()) {
        if (t.from != AnimatorController::kAny) {
            if (c.FindState(t.from) < 0) warn("transition from the unknown state \"" + t.from + "\"");
            continue;
        }
        const int to = c.FindState(t.to);
        if (to < 0) {
            warn("transition to the unknown state \"" + t.to + "\"");
            continue;
        }
        m_Transitions.push_back({-1, TriggerIndex(t.trigger), to});
    }

    m_ExitTo.assign(c.states().size(), -1);
    for (const AnimatorController::ExitTransition& e : c.exitTransitions()) {
        const int from = c.FindState(e.from);
        const int to = c.FindState(e.to);
        if (from < 0 || to < 0) {
            warn("exit transition between unknown states \"" + e.from + "\" and \"" + e.to + "\"");
            continue;
        }
        // The first exit transition listed for a state wins; -1 means it has none.
        if (m_ExitTo[static_cast<std::size_t>(from)] < 0) m_ExitTo[static_cast<std::size_t>(from)] = to;
    }

    int start = c.FindState(c.defaultState());
    if (start < 0 && !c.states().empty()) {
        warn("unknown default state \"" + c.defaultState() + "\"; starting in the first state");
        start = 0;
    }
    if (start >= 0) Enter(start);
}

// Adds an unknown name, unset. Names are not removed, so the indices stored in m_Transitions stay
// valid and the two vectors stay parallel.
int Animator::TriggerIndex(const std::string& name) {
    auto it = std::find(m_TriggerNames.begin(), m_TriggerNames.end(), name);
    if (it != m_TriggerNames.end()) return static_cast<int>(it - m_TriggerNames.begin());
    m_TriggerNames.push_back(name);
    m_TriggerSet.push_back(0);
    return static_cast<int>(m_TriggerNames.size()) - 1;
}

void Animator::SetTrigger(const std::string& name) {
    // Kept for tests and tools only while tracing, so that a long game does not grow it without end.
    if (Trace::enabled()) {
        m_TriggerHistory.push_back(name);
        Trace::Record("trigger", sceneObject().name(), name);
    }
    m_TriggerSet[static_cast<std::size_t>(TriggerIndex(name))] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    auto it = std::find(m_TriggerNames.begin(), m_TriggerNames.end(), name);
    if (it != m_TriggerNames.end()) m_TriggerSet[static_cast<std::size_t>(it - m_TriggerNames.begin())] = 0;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = std::find(m_TriggerNames.begin(), m_TriggerNames.end(), name);
    return it != m_TriggerNames.end() &&
           m_TriggerSet[static_cast<std::size_t>(it - m_TriggerNames.begin())] != 0;
}

const std::string& Animator::currentState() const {
    static const std::string kNone;
    if (m_Current < 0) return kNone;
    return m_Player.at(static_cast<std::size_t>(m_Current)).name();
}

AnimationState* Animator::currentAnimationState() const {
    return m_Current < 0 ? nullptr : &m_Player.at(static_cast<std::size_t>(m_Current));
}

bool Animator::Play(const std::string& stateName) {
    if (!m_Controller) return false;
    const int index = m_Controller->FindState(stateName);
    if (index < 0) return false;
    Enter(index);
    return true;
}

void Animator::Enter(int state) {
    m_Current = state;
    m_Player.Play(m_Player.at(static_cast<std::size_t>(state)));
}

// The first match in table order wins and clears only its own trigger. With {0, 2, 1} and {-1, 3,
// 2} in the table, state 0 current and triggers 2 and 3 set, this enters state 1; trigger 3 stays
// set and leads to state 2 on the next Step.
bool Animator::TakeTriggerTransition(bool holdAmbient) {
    auto ambient = [&](int state) {
        const AnimationClipRef& clip = m_Player.at(static_cast<std::size_t>(state)).clip();
        return clip && clip->ambient();
    };
    for (const TriggerTransition& t : m_Transitions) {
        if (t.from != m_Current && t.from != -1) continue;
        uint8_t& set = m_TriggerSet[static_cast<std::size_t>(t.trigger)];
        if (!set) continue;
        // From one ambient clip to another waits, set, until the scene wakes.
        if (holdAmbient && ambient(m_Current) && ambient(t.to)) continue;
        set = 0;
        Enter(t.to);
        return true;
    }
    return false;
}

bool Animator::Step(float dt, bool holdAmbient) {
    if (m_Current < 0) return false;
    // Comes before Advance, so that a newly entered state already moves and shows in this frame.
    TakeTriggerTransition(holdAmbient);
    // The two speeds multiply: dt 0.02 at animator speed 2 and state speed 0.5 moves the state by
    // 0.02.
    const bool moved = m_Player.Advance(dt * m_Speed, holdAmbient);
    m_Player.Apply();
    AnimationState& state = m_Player.at(static_cast<std::size_t>(m_Current));
    const int current = m_Current;
    // The serial reveals a handler that restarted the same state, which leaves m_Current
    // unchanged.
    const uint32_t serial = state.m_Serial;
    m_Player.FireEvents();
    // An event handler may have moved the machine on already.
    if (m_Current == current && state.m_Serial == serial && state.m_CycleEnded) {
        // Looping states can leave here too, at the end of a cycle. Time past the end is not
        // carried over: a 1.0 s clip that reaches 1.03 still starts the next state at 0. Apply has
        // already run, so the new pose is sampled again here; its events wait for the next Step.
        const int exit = m_ExitTo[static_cast<std::size_t>(current)];
        if (exit >= 0) {
            Enter(exit);
            m_Player.PrepareSample();
            m_Player.Apply();
        }
    }
    m_Player.Finish();
    return moved;
}

}  // namespace ym
