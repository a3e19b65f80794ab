#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "profile/GiftType.h"

namespace ym {

class RefreshableUI;

// A reward icon: shown on the gift screen, then flying to its HUD widget, where the reward is credited.
class GiftItem : public Component {
public:
    enum class State { Idle = 0, Flying = 1 };
    // World units per second of game time.
    static constexpr float kSpeed = 10.0f;

    // Level data: the reward this icon stands for (its template's index).
    GiftType m_GiftType = GiftType::Money;

    State state() const { return m_State; }
    RefreshableUI* target() const { return m_Target.get(); }

    // Picks the widget of the reward and starts the flight.
    void Fly();
    void OnUpdate() override;

private:
    void Arrive(RefreshableUI* target);

    State m_State = State::Idle;
    Ref<RefreshableUI> m_Target;
};

}  // namespace ym
