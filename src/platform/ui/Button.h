#pragma once

#include "platform/core/Component.h"
#include "platform/core/Delegate.h"

namespace ym {

// A UI button: a press on its object (or a descendant graphic) clicks it while it is interactable.
class Button : public Component {
public:
    bool interactable() const { return m_Interactable; }
    void setInteractable(bool i) { m_Interactable = i; }

    // Called on every click, in subscription order.
    Delegate<> onClick;

    // Clicks the button as a press would (does nothing while not interactable).
    void Click() {
        if (m_Interactable && isActiveAndEnabled()) onClick.Invoke();
    }

private:
    bool m_Interactable = true;
};

}  // namespace ym
