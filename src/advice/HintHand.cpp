#include "advice/HintHand.h"

#include <algorithm>

#include "hud/ScreenPoint.h"
#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "track/RailBranch.h"

namespace ym {

namespace {

// Where the hand comes from and goes to: below and to the right of the tap, clear of the finger.
const Vec2 kAside{70.0f, -120.0f};

float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Smoothstep, flat at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}

// 0 outside [start, end), rising smoothly from 0 to 1 inside.
float Phase(float time, float start, float end) {
    // The value drops back to 0 at `end`, so a caller that needs the final position held must do
    // that itself.
    return time < start || time >= end ? 0.0f : Ease((time - start) / (end - start));
}

// The hand's press: down over the first half, up again over the second.
float Press(float time, float start) {
    const float down = Phase(time, start, start + 0.2f);
    const float up = Phase(time, start + 0.2f, start + 0.4f);
    // The window check matters: past the press `up` is 0 again, and 1 - up would read as fully
    // pressed.
    return time >= start + 0.2f && time < start + 0.4f ? 1.0f - up : down;
}

}  // namespace

void HintHand::OnCreate() {
    Hide();
}

void HintHand::TapSidings(RailBranch* from, RailBranch* to) {
    m_From = from ? from->GetComponent<BoxCollider>() : nullptr;
    m_To = to ? to->GetComponent<BoxCollider>() : nullptr;
    m_Widget = nullptr;
    m_WidgetCanvas = nullptr;
    Begin();
}

void HintHand::TapWidget(RectTransform* widget) {
    m_From = nullptr;
    m_To = nullptr;
    m_Widget = widget;
    m_WidgetCanvas = widget ? widget->canvas() : nullptr;
    Begin();
}

void HintHand::Begin() {
    m_Camera = Camera::main();
    m_Rect = GetComponent<RectTransform>();
    const SceneObject* parent = sceneObject().parent();
    m_ParentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    m_Time = 0.0f;
    m_Round = 0;
    sceneObject().SetActive(true);
    OnUpdate();
}

void HintHand::Hide() {
    sceneObject().SetActive(false);
    if (RectTransform* ripple = m_Ripple.get()) ripple->sceneObject().SetActive(false);
    m_From = nullptr;
    m_To = nullptr;
    m_Widget = nullptr;
    m_WidgetCanvas = nullptr;
}

bool HintHand::shown() const {
    return sceneObject().activeSelf();
}

bool HintHand::ScreenToParent(const Vec2& screen, Vec2& point) const {
    const RectTransform* rect = m_ParentRect.get();
    return rect && rect->ScreenPointToLocalPoint(screen, point);
}

bool HintHand::PointOf(const BoxCollider* siding, Vec2& point) const {
    Vec2 screen;
    return siding && ScreenPoint::OfCollider(*siding, m_Camera.get(), screen) &&
           ScreenToParent(screen, point);
}

bool HintHand::PointOf(const RectTransform* widget, Vec2& point) const {
    Vec2 screen;
    return widget && ScreenPoint::OfWidget(*widget, m_WidgetCanvas.get(), screen) &&
           ScreenToParent(screen, point);
}

void HintHand::OnUpdate() {
    Vec2 first, second;
    const bool found = m_Widget ? PointOf(m_Widget.get(), first) && PointOf(m_Widget.get(), second)
                                : PointOf(m_From.get(), first) && PointOf(m_To.get(), second);
    if (!found) {
        Hide();
        return;
    }
    m_Time += Time::deltaTime();
    while (m_Time >= kRound) {
        m_Time -= kRound;
        ++m_Round;
    }
    // Each round ends with the hand faded out, so it can go without a jump.
    if (m_Round >= kRounds) {
        Hide();
        return;
    }
    // The hand moves by code, not by a clip: the ambient loops play on while it shows.
    Engine::Current().NoteActivity();
    const float t = m_Time;

    // In from the side to the first tap, across to the second, and away again.
    Vec2 at = first + kAside * (1.0f - Phase(t, 0.0f, 0.4f));
    if (t >= 0.4f) at = first;
    if (t >= 0.8f) at = first + (second - first) * (t >= 1.4f ? 1.0f : Phase(t, 0.8f, 1.4f));
    if (t >= 2.2f) at = second + kAside * Phase(t, 2.2f, kRound);
    const float press = Press(t, 0.4f) + Press(t, 1.4f);
    if (RectTransform* rect = m_Rect.get()) rect->setAnchoredPosition(at);
    sceneObject().setLocalScale(Vec3(1.0f - 0.15f * press, 1.0f - 0.15f * press, 1.0f));
    if (CanvasGroup* group = m_Group.get())
        group->setAlpha(t < 0.25f ? Ease(t / 0.25f) : 1.0f - Phase(t, 2.25f, kRound));

    // A ring spreads from each tap as the finger lifts.
    const float sinceFirst = t - 0.55f;
    const float sinceSecond = t - 1.55f;
    const bool onSecond = sinceSecond >= 0.0f;
    const float since = onSecond ? sinceSecond : sinceFirst;
    if (RectTransform* ripple = m_Ripple.get()) {
        const bool spreading = since >= 0.0f && since < 0.5f;
        ripple->sceneObject().SetActive(spreading);
        if (spreading) {
            ripple->setAnchoredPosition(onSecond ? second : first);
            const float grow = Ease(since / 0.5f);
            ripple->sceneObject().setLocalScale(Vec3(0.4f + 0.9f * grow, 0.4f + 0.9f * grow, 1.0f));
            if (Image* image = m_RippleImage.get()) {
                Vec4 color = image->color();
                color.w = 0.7f * (1.0f - grow);
                image->setColor(color);
            }
        }
    }
}

}  // namespace ym
