#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

// A UI picture: a tinted shape (or named sprite) that can be drawn partly filled.
class Image : public Component {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };

    const Vec4& color() const { return m_Color; }
    void setColor(const Vec4& c) { m_Color = c; }
    // 0 to 1; how much of the image is drawn when a fill method is set.
    float fillAmount() const { return m_FillAmount; }
    void setFillAmount(float f) { m_FillAmount = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
    FillMethod fillMethod() const { return m_FillMethod; }
    void setFillMethod(FillMethod m) { m_FillMethod = m; }
    // Whether presses on it are caught by the UI.
    bool raycastTarget() const { return m_RaycastTarget; }
    void setRaycastTarget(bool t) { m_RaycastTarget = t; }
    const std::string& sprite() const { return m_Sprite; }
    void setSprite(std::string s) { m_Sprite = std::move(s); }

private:
    Vec4 m_Color{1.0f};
    float m_FillAmount = 1.0f;
    FillMethod m_FillMethod = FillMethod::None;
    bool m_RaycastTarget = true;
    std::string m_Sprite;
};

}  // namespace ym
