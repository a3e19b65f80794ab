#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ym::bench {

// One HUD-like row for the UI benchmarks: a full-width button panel at `y` from the canvas top,
// with a round icon and a label.
inline SceneObject* AddPanel(SceneObject* canvas, float y, float height) {
    SceneObject* panel = SceneObject::Create("Panel", canvas);
    RectTransform* rt = panel->AddComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->setSizeDelta({-40, height});
    rt->setAnchoredPosition({0, y});
    panel->AddComponent<Image>();
    panel->AddComponent<Button>();
    SceneObject* icon = SceneObject::Create("Icon", panel);
    icon->AddComponent<RectTransform>()->setSizeDelta({80, 80});
    icon->AddComponent<Image>()->setSprite(Image::kCircle);
    SceneObject* label = SceneObject::Create("Label", panel);
    label->AddComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    label->AddComponent<Text>()->setText("Level 12");
    return panel;
}

}  // namespace ym::bench
