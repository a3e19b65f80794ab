#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class RectTransform;
class UnscaledAnimation;

// Stretches the horizontal slide offsets of a screen's side clips, which are made for a 720 x 1600
// view, to the screen's aspect ratio, so that a screen slides in from just off the edge on any phone.
class AnimationPosition : public Component {
public:
    // Template data: the view the side clips are made for.
    float m_BaseWidth = 720.0f;
    float m_BaseHeight = 1600.0f;

    // Width, in reference units, of a view m_BaseHeight tall with the screen's aspect ratio.
    float width() const { return m_Width; }
    float height() const { return m_Height; }

    // Scales the anchored position the clip has just written: x by width / base width, y by
    // height / base height (which is 1).
    void Reposition();

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    Ref<RectTransform> m_Rect;
    Ref<UnscaledAnimation> m_Animation;
};

}  // namespace ym
