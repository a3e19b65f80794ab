#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace ym {

// A UI picture: a tinted shape (or named sprite) filling its rectangle, that can be drawn partly
// filled. Presses on it are caught by the UI unless raycastTarget is off.
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };

    // Sprite names the renderer draws as shapes; an empty name is the plain rectangle, and any other
    // name is an icon the renderer knows by that name.
    static constexpr const char* kRounded = "rounded";  // rectangle with corners of cornerRadius
    static constexpr const char* kCircle = "circle";    // ellipse inscribed in the rectangle

    Image() : Graphic(true) {}

    // 0 to 1; how much of the image is drawn when a fill method is set. Horizontal fills from the
    // left, vertical from the bottom, radial from twelve o'clock (clockwise unless told otherwise).
    float fillAmount() const { return m_FillAmount; }
    void setFillAmount(float f) { m_FillAmount = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
    FillMethod fillMethod() const { return m_FillMethod; }
    void setFillMethod(FillMethod m) { m_FillMethod = m; }
    bool fillClockwise() const { return m_FillClockwise; }
    void setFillClockwise(bool c) { m_FillClockwise = c; }
    const std::string& sprite() const { return m_Sprite; }
    void setSprite(std::string s) { m_Sprite = std::move(s); }
    // Corner radius of the "rounded" sprite, in reference units.
    float cornerRadius() const { return m_CornerRadius; }
    void setCornerRadius(float r) { m_CornerRadius = r; }
    // Icons keep their own aspect ratio inside the rectangle instead of stretching to it.
    bool preserveAspect() const { return m_PreserveAspect; }
    void setPreserveAspect(bool p) { m_PreserveAspect = p; }

private:
    float m_FillAmount = 1.0f;
    FillMethod m_FillMethod = FillMethod::None;
    bool m_FillClockwise = true;
    std::string m_Sprite;
    float m_CornerRadius = 24.0f;
    bool m_PreserveAspect = false;
};

}  // namespace ym
