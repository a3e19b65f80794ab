#include "screens/AnimationPosition.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "screens/UnscaledAnimation.h"

namespace ym {

void AnimationPosition::OnCreate() {
    m_Animation = GetComponent<UnscaledAnimation>();
    m_Rect = GetComponent<RectTransform>();
    m_Height = m_BaseHeight;
    // The screen size is read once, here.
    const int w = Screen::width();
    const int h = Screen::height();
    m_Width = h > 0 ? m_BaseHeight * static_cast<float>(w) / static_cast<float>(h) : m_BaseWidth;
}

void AnimationPosition::OnLateUpdate() {
    // Late, so that it scales what this frame's clip values wrote.
    UnscaledAnimation* player = m_Animation.get();
    if (player && player->isPlaying()) Reposition();
}

void AnimationPosition::Reposition() {
    RectTransform* rect = m_Rect.get();
    if (!rect || m_BaseWidth == 0.0f || m_BaseHeight == 0.0f) return;
    const Vec2 p = rect->anchoredPosition();
    rect->setAnchoredPosition({p.x * m_Width / m_BaseWidth, p.y * m_Height / m_BaseHeight});
}

}  // namespace ym
