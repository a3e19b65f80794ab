#pragma once

#include <vector>

#include "common/ElementColor.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace ym {

class MeshRenderer;
class Railcar;

// A lock on a railcar: the railcar cannot be picked up, and its branch cannot depart from a stop,
// until a key of the lock's colour (or the unlock booster) opens it.
class RailcarLock : public Component {
public:
    // Level data.
    ElementColor m_Color = ElementColor::Blue;
    Ref<Railcar> m_Railcar;           // set by the railcar that takes the lock
    Ref<MeshRenderer> m_KeyRenderer;  // the key image inside the lock

    ElementColor color() const { return m_Color; }
    Railcar* railcar() const { return m_Railcar.get(); }
    void setRailcar(Railcar* railcar) { m_Railcar = railcar; }

    // Sets the "Shake" trigger of the lock's animator.
    void Shake();
    // Sets the "Unlock" trigger: the lock's animation opens it and calls OnUnlockEvent.
    void Unlock();
    // The lock opens: its railcar plays its unlock effect and is free.
    void OnUnlockEvent();
    // Gives the key image the materials of an arriving key.
    void CopyColor(const std::vector<MaterialRef>& materials);
};

}  // namespace ym
