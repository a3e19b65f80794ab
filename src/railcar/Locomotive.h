#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Prefab.h"

namespace ym {

class AudioSource;
class RailBranch;

// A branch's locomotive: pulls a completed train out along its forward axis, then backs into its
// place empty. Taps on it count as taps on its branch.
class Locomotive : public Component {
public:
    enum class State { IDLE = 0, FORWARD = 1, BACKWARD = 2 };

    // Level data.
    Ref<RailBranch> m_RailBranch;
    float m_Speed = 20.0f;  // units per second, and the length of the run: one second each way
    PrefabRef m_Confetti;   // a particle effect with a sound source
    Ref<AudioSource> m_MovingSfx;

    RailBranch* railBranch() const { return m_RailBranch.get(); }
    void setRailBranch(RailBranch* branch) { m_RailBranch = branch; }
    State state() const { return m_State; }
    // Writing IDLE stops a running locomotive where it stands (the level is won).
    void setState(State state) { m_State = state; }
    const Vec3& initPosition() const { return m_InitPosition; }
    const Vec3& targetPosition() const { return m_TargetPosition; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnTap() override;

    // Starts the run out.
    void Run();

private:
    void PlayConfetti();
    Routine CheckWin();
    void LowerVolume(float dt);

    State m_State = State::IDLE;
    Vec3 m_InitPosition{0.0f};
    Vec3 m_TargetPosition{0.0f};
};

}  // namespace ym
