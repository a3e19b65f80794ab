#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

// The rectangle of a UI object inside its parent's rectangle, in canvas reference units: anchors
// (fractions of the parent rectangle), pivot (fraction of its own), the anchored position of its
// pivot relative to the anchor point, and the size delta added to the anchored size.
class RectTransform : public Component {
public:
    const Vec2& anchorMin() const { return m_AnchorMin; }
    void setAnchorMin(const Vec2& v) { m_AnchorMin = v; }
    const Vec2& anchorMax() const { return m_AnchorMax; }
    void setAnchorMax(const Vec2& v) { m_AnchorMax = v; }
    const Vec2& pivot() const { return m_Pivot; }
    void setPivot(const Vec2& v) { m_Pivot = v; }
    const Vec2& anchoredPosition() const { return m_AnchoredPosition; }
    void setAnchoredPosition(const Vec2& v) { m_AnchoredPosition = v; }
    const Vec2& sizeDelta() const { return m_SizeDelta; }
    void setSizeDelta(const Vec2& v) { m_SizeDelta = v; }

private:
    Vec2 m_AnchorMin{0.5f};
    Vec2 m_AnchorMax{0.5f};
    Vec2 m_Pivot{0.5f};
    Vec2 m_AnchoredPosition{0.0f};
    Vec2 m_SizeDelta{100.0f};
};

}  // namespace ym
