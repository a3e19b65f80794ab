#pragma once

#include "platform/core/Component.h"

namespace ym {

// One opacity (and interactivity) for a UI object and everything under it.
class CanvasGroup : public Component {
public:
    float alpha() const { return m_Alpha; }
    void setAlpha(float a) { m_Alpha = a; }
    bool interactable() const { return m_Interactable; }
    void setInteractable(bool i) { m_Interactable = i; }
    bool blocksRaycasts() const { return m_BlocksRaycasts; }
    void setBlocksRaycasts(bool b) { m_BlocksRaycasts = b; }

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
};

}  // namespace ym
