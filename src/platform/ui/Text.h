#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace ym {

// A UI text label.
class Text : public Component {
public:
    enum class Alignment { Left, Center, Right };

    const std::string& text() const { return m_Text; }
    void setText(std::string t) { m_Text = std::move(t); }
    float fontSize() const { return m_FontSize; }
    void setFontSize(float s) { m_FontSize = s; }
    const Vec4& color() const { return m_Color; }
    void setColor(const Vec4& c) { m_Color = c; }
    Alignment alignment() const { return m_Alignment; }
    void setAlignment(Alignment a) { m_Alignment = a; }
    bool bold() const { return m_Bold; }
    void setBold(bool b) { m_Bold = b; }

private:
    std::string m_Text;
    float m_FontSize = 48.0f;
    Vec4 m_Color{1.0f};
    Alignment m_Alignment = Alignment::Center;
    bool m_Bold = false;
};

}  // namespace ym
