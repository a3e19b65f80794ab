#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace ym {

// A UI text label, laid out inside its rectangle. Sizes are in canvas reference units. Presses pass
// through labels unless raycastTarget is turned on.
class Text : public Graphic {
public:
    enum class Alignment { Left, Center, Right };
    enum class VerticalAlignment { Top, Middle, Bottom };

    Text() : Graphic(false) {}

    const std::string& text() const { return m_Text; }
    void setText(std::string t) { m_Text = std::move(t); }
    float fontSize() const { return m_FontSize; }
    void setFontSize(float s) { m_FontSize = s; }
    Alignment alignment() const { return m_Alignment; }
    void setAlignment(Alignment a) { m_Alignment = a; }
    VerticalAlignment verticalAlignment() const { return m_VerticalAlignment; }
    void setVerticalAlignment(VerticalAlignment a) { m_VerticalAlignment = a; }
    bool bold() const { return m_Bold; }
    void setBold(bool b) { m_Bold = b; }
    // Long lines break at spaces to stay inside the rectangle's width; otherwise they run past it.
    bool wrap() const { return m_Wrap; }
    void setWrap(bool w) { m_Wrap = w; }
    // Line height as a multiple of the font size.
    float lineSpacing() const { return m_LineSpacing; }
    void setLineSpacing(float s) { m_LineSpacing = s; }
    // When the text does not fit the rectangle, draw it smaller, down to minFontSize.
    bool shrinkToFit() const { return m_ShrinkToFit; }
    void setShrinkToFit(bool s) { m_ShrinkToFit = s; }
    float minFontSize() const { return m_MinFontSize; }
    void setMinFontSize(float s) { m_MinFontSize = s; }
    // An outline of this width (reference units) around the glyphs; 0 draws none.
    const Vec4& outlineColor() const { return m_OutlineColor; }
    void setOutlineColor(const Vec4& c) { m_OutlineColor = c; }
    float outlineWidth() const { return m_OutlineWidth; }
    void setOutlineWidth(float w) { m_OutlineWidth = w; }

private:
    std::string m_Text;
    float m_FontSize = 48.0f;
    Alignment m_Alignment = Alignment::Center;
    VerticalAlignment m_VerticalAlignment = VerticalAlignment::Middle;
    bool m_Bold = false;
    bool m_Wrap = true;
    float m_LineSpacing = 1.0f;
    bool m_ShrinkToFit = false;
    float m_MinFontSize = 10.0f;
    Vec4 m_OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_OutlineWidth = 0.0f;
};

}  // namespace ym
