#pragma once

#include "common/ElementColor.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Barrier;
class BoxCollider;

// A floor button: the leading railcar of a move rolling over it opens its barrier for good.
class ButtonBarrier : public Component {
public:
    enum class State { DEFAULT = 0, PRESSED = 1 };

    // Level data.
    ElementColor m_BarrierColor = ElementColor::Blue;
    Ref<Barrier> m_Barrier;  // looked up by colour at creation when absent

    ElementColor color() const { return m_BarrierColor; }
    State state() const { return m_State; }
    Barrier* barrier() const { return m_Barrier.get(); }

    void OnCreate() override;
    void OnTriggerEnter(BoxCollider& other) override;

private:
    State m_State = State::DEFAULT;
};

}  // namespace ym
