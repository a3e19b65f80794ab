/*
 * Flips a lever and its barrier together whenever the first car of a train enters the trigger. The
 * state changes even when the lever or the barrier is absent, so each of them is optional.
 */
#include "elements/Switch.h"

#include "elements/Barrier.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "railcar/Railcar.h"

namespace ym {

void Switch::OnTriggerEnter(BoxCollider& other) {
    const Railcar* railcar = other.GetComponent<Railcar>();
    // The cars behind the first are ignored; otherwise a train of two would switch over and
    // straight back.
    if (!railcar || !railcar->isFirstCar()) return;
    Barrier* barrier = m_Barrier.get();
    if (m_State == State::ON) {
        m_State = State::OFF;
        if (m_Switch) m_Switch->setLocalEulerAngles({29.5f, 0.0f, 0.0f});
        if (barrier) barrier->Close();
    } else {
        m_State = State::ON;
        if (m_Switch) m_Switch->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        if (barrier) barrier->Open();
    }
}

}  // namespace ym
