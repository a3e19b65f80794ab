#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Barrier;
class BoxCollider;
class SceneObject;

// A lever switch: every pass of a leading railcar toggles its barrier open and closed.
class Switch : public Component {
public:
    enum class State { OFF = 0, ON = 1 };

    // Level data.
    Ref<Barrier> m_Barrier;
    Ref<SceneObject> m_Switch;  // the lever
    State m_State = State::OFF;

    State state() const { return m_State; }
    Barrier* barrier() const { return m_Barrier.get(); }

    void OnTriggerEnter(BoxCollider& other) override;
};

}  // namespace ym
