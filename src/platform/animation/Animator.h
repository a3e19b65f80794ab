#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

namespace ym {

// Plays an AnimatorController's states on this object, driven by named triggers. Evaluated in frame
// step 8 on scaled time: first a trigger transition (from the current state's own transitions, then
// those from "Any"; one per frame), then the current state's clip advances, is applied and fires its
// events (which call operations by name, see AnimationEvents), then an exit transition when the clip
// reached its end. A transition starts the new state from time 0 (a state can restart itself).
class Animator : public Component {
public:
    Animator() : m_Player(*this) {}

    // Sets the controller and enters its default state at time 0. Triggers already set stay set.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return m_Controller; }

    // Sets a trigger; it stays set until a transition takes it (or ResetTrigger).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // Every trigger set on this animator while tracing was on (Trace::enabled()), in order.
    const std::vector<std::string>& triggerHistory() const { return m_TriggerHistory; }

    // The name of the current state ("" without a controller).
    const std::string& currentState() const;
    // The playback of the current state, or nullptr.
    AnimationState* currentAnimationState() const;
    // Jumps to the named state at time 0; false when there is none.
    bool Play(const std::string& stateName);

    // Multiplies every state's speed.
    float speed() const { return m_Speed; }
    void setSpeed(float speed) { m_Speed = speed; }

private:
    friend class AnimationSystem;

    struct TriggerTransition {
        int from;  // -1: any state
        int trigger;
        int to;
    };

    // Frame step 8; true when a state of a clip that is not ambient moved on.
    bool Step(float dt, bool holdAmbient = false);
    void Enter(int state);
    int TriggerIndex(const std::string& name);
    bool TakeTriggerTransition(bool holdAmbient);

    AnimationPlayer m_Player;
    std::shared_ptr<const AnimatorController> m_Controller;
    int m_Current = -1;
    std::vector<TriggerTransition> m_Transitions;  // own transitions of each state first, in order, then Any
    std::vector<int> m_ExitTo;                     // per state: the exit target, or -1
    std::vector<std::string> m_TriggerNames;
    std::vector<uint8_t> m_TriggerSet;
    std::vector<std::string> m_TriggerHistory;
    float m_Speed = 1.0f;
};

}  // namespace ym
