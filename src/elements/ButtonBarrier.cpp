/*
 * Connects a floor button to a barrier and opens it on the first press. A barrier set in the level
 * data wins over the colour lookup, which takes the first match.
 */
#include "elements/ButtonBarrier.h"

#include "elements/Barrier.h"
#include "platform/animation/Animation.h"
#include "platform/core/Find.h"
#include "platform/physics/BoxCollider.h"
#include "railcar/Railcar.h"

namespace ym {

void ButtonBarrier::OnCreate() {
    if (m_Barrier) return;
    for (Barrier* barrier : FindAll<Barrier>()) {
        if (barrier->color() == m_BarrierColor) {
            m_Barrier = barrier;
            return;
        }
    }
}

void ButtonBarrier::OnTriggerEnter(BoxCollider& other) {
    // Once pressed, the button ignores further railcars, so clip and opening happen a single time.
    if (m_State != State::DEFAULT) return;
    const Railcar* railcar = other.GetComponent<Railcar>();
    if (!railcar || !railcar->isFirstCar()) return;
    if (Animation* animation = GetComponent<Animation>()) animation->Play();
    if (Barrier* barrier = m_Barrier.get()) barrier->Open();
    m_State = State::PRESSED;
}

}  // namespace ym
