#pragma once

#include <string>

#include "platform/math/Math.h"

namespace ym {

class Button;
class Image;
class SceneObject;
class Text;

// Small builders for UI objects, so that HUD and screen templates read as layouts.
namespace ui {

// Where a widget sits in its parent: anchors, pivot, anchored position and size (reference units).
struct Place {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};

    static Place At(const Vec2& anchor, const Vec2& position, const Vec2& size) {
        return {anchor, anchor, anchor, position, size};
    }
    // Fills the parent, inset by `margin`.
    static Place Stretch(float margin = 0.0f) {
        return {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(-2.0f * margin)};
    }
};

// A UI object with a RectTransform placed as given.
SceneObject* Node(const std::string& name, SceneObject* parent, const Place& place);
// A node with an Image.
Image* Panel(const std::string& name, SceneObject* parent, const Place& place, const Vec4& color,
             const std::string& sprite = "");
// A node with a Text label.
Text* Label(const std::string& name, SceneObject* parent, const Place& place, const std::string& text,
            float fontSize, const Vec4& color = Vec4(1.0f));
// A panel that is a button.
Button* MakeButton(const std::string& name, SceneObject* parent, const Place& place, const Vec4& color,
                   const std::string& sprite = "rounded");

// The HUD's palette.
inline const Vec4 kInk{0.16f, 0.2f, 0.3f, 1.0f};
inline const Vec4 kPaper{1.0f, 0.98f, 0.93f, 1.0f};
inline const Vec4 kAccent{1.0f, 0.72f, 0.2f, 1.0f};
inline const Vec4 kShadow{0.0f, 0.0f, 0.0f, 0.25f};

}  // namespace ui
}  // namespace ym
