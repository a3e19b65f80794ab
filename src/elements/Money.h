#pragma once

#include "platform/core/Component.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ym {

class RefreshableUI;

// A passenger's coin: it flies to the HUD coin counter and credits the fare when it lands.
class Money : public Component {
public:
    enum class State { Idle = 0, Flying = 1 };
    static constexpr float kSpeed = 50.0f;
    static constexpr int kFare = 10;
    // The coin aims at the point this far in front of the main camera under the counter.
    static constexpr float kTargetDepth = 25.0f;

    State state() const { return m_State; }
    const Vec3& targetPoint() const { return m_MoneyTargetPoint; }

    // Sends the coin to the counter; without a counter or a UI camera the coin just vanishes.
    void Fly();
    void OnUpdate() override;

    // Raised as a coin sets off, so that whoever shows the flights need not look for coins.
    static Delegate<Money&>& flightStarted();

private:
    State m_State = State::Idle;
    Vec3 m_MoneyTargetPoint{0.0f};
    Ref<RefreshableUI> m_Counter;  // found as it sets off, marked as it lands
};

}  // namespace ym
