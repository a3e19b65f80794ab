#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace ym {

class BoxCollider;
class Camera;
class Canvas;
class CanvasGroup;
class Image;
class RailBranch;
class RectTransform;

// The hand of a hint: it comes in, taps the siding to pick up from, glides to the siding to send to
// and taps that, then goes; or taps one HUD button twice the same way. It plays a few rounds and
// then hides, so that a phone left lying with a hint on it stops drawing frames. It follows the
// camera, so the taps stay on the sidings while the view moves. Hidden when it is created.
class HintHand : public Component {
public:
    // One round of taps, in seconds of game time.
    static constexpr float kRound = 2.6f;
    // Rounds before it hides by itself.
    static constexpr int kRounds = 3;

    // Level data.
    Ref<CanvasGroup> m_Group;     // the hand's fade
    Ref<RectTransform> m_Ripple;  // the ring that spreads where the hand taps
    Ref<Image> m_RippleImage;

    void OnCreate() override;
    void OnUpdate() override;

    void TapSidings(RailBranch* from, RailBranch* to);
    void TapWidget(RectTransform* widget);
    void Hide();
    bool shown() const;

private:
    // Finds what the frames of a hint need, once as it starts.
    void Begin();
    // Where a target shows, in the hand's parent's rectangle; false when it cannot be seen.
    bool PointOf(const BoxCollider* siding, Vec2& point) const;
    bool PointOf(const RectTransform* widget, Vec2& point) const;
    bool ScreenToParent(const Vec2& screen, Vec2& point) const;

    // The sidings' boxes, or the widget and its canvas.
    Ref<BoxCollider> m_From;
    Ref<BoxCollider> m_To;
    Ref<RectTransform> m_Widget;
    Ref<Canvas> m_WidgetCanvas;
    Ref<Camera> m_Camera;
    Ref<RectTransform> m_Rect;
    Ref<RectTransform> m_ParentRect;
    float m_Time = 0.0f;  // into the round
    int m_Round = 0;
};

}  // namespace ym
