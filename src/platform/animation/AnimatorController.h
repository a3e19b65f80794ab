#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace ym {

// The shared description of a small state machine of clips, built in code:
//
//   auto lock = std::make_shared<AnimatorController>();
//   lock->AddState("Idle", idleClip, 1.0f, true);
//   lock->AddState("Shake", shakeClip);
//   lock->AddState("Unlock", unlockClip);
//   lock->AddTransition(AnimatorController::kAny, "Shake", "Shake");
//   lock->AddTransition("Idle", "Unlock", "Unlock");
//   lock->AddExitTransition("Shake", "Idle");
//
// A trigger transition is taken when its trigger is set while its from-state (or any state, for
// "Any") is current; an exit transition when the from-state's clip reaches its end. A state whose clip
// does not loop and has no exit transition holds its last frame.
class AnimatorController {
public:
    static constexpr const char* kAny = "Any";

    struct State {
        std::string name;
        AnimationClipRef clip;  // may be null: the state then animates nothing and ends at once
        float speed = 1.0f;
        bool loop = false;
    };
    struct Transition {
        std::string from;  // a state name or kAny
        std::string trigger;
        std::string to;
    };
    struct ExitTransition {
        std::string from;
        std::string to;
    };

    // The first state added is the default one unless setDefaultState says otherwise.
    void AddState(std::string name, AnimationClipRef clip, float speed = 1.0f, bool loop = false);
    void AddTransition(std::string from, std::string trigger, std::string to);
    void AddExitTransition(std::string from, std::string to);

    const std::string& defaultState() const;
    void setDefaultState(std::string name) { m_DefaultState = std::move(name); }

    const std::vector<State>& states() const { return m_States; }
    const std::vector<Transition>& transitions() const { return m_Transitions; }
    const std::vector<ExitTransition>& exitTransitions() const { return m_ExitTransitions; }
    // Index of the named state, or -1.
    int FindState(const std::string& name) const;

private:
    std::vector<State> m_States;
    std::vector<Transition> m_Transitions;
    std::vector<ExitTransition> m_ExitTransitions;
    std::string m_DefaultState;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace ym
