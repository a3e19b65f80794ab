/*
 * Builds UI objects in layers: Node makes the object with its RectTransform, Panel and Label add
 * an Image or a Text to a node, and MakeButton adds a Button to a panel. The last three return the
 * component, whose object is reached through sceneObject().
 */
#include "hud/UiKit.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ym::ui {

SceneObject* Node(const std::string& name, SceneObject* parent, const Place& place) {
    SceneObject* o = SceneObject::Create(name, parent);
    // The HUD's camera draws only the UI layer, so a node left on another layer would not show.
    o->setLayer(Layers::kUI);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors(place.anchorMin, place.anchorMax);
    rect->setPivot(place.pivot);
    // Relative to the anchors: Place::Stretch(22) passes -44, which leaves 22 units free on each
    // side.
    rect->setSizeDelta(place.size);
    rect->setAnchoredPosition(place.position);
    return o;
}

Image* Panel(const std::string& name, SceneObject* parent, const Place& place, const Vec4& color,
             const std::string& sprite) {
    auto* image = Node(name, parent, place)->AddComponent<Image>();
    image->setColor(color);
    image->setSprite(sprite);
    return image;
}

Text* Label(const std::string& name, SceneObject* parent, const Place& place, const std::string& text,
            float fontSize, const Vec4& color) {
    auto* label = Node(name, parent, place)->AddComponent<Text>();
    label->setText(text);
    label->setFontSize(fontSize);
    label->setColor(color);
    return label;
}

Button* MakeButton(const std::string& name, SceneObject* parent, const Place& place, const Vec4& color,
                   const std::string& sprite) {
    Image* image = Panel(name, parent, place, color, sprite);
    return image->sceneObject().AddComponent<Button>();
}

}  // namespace ym::ui
