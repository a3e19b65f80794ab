/*
 * Turns mouse and finger events into drawable pixels and queues them on the input as pointer down,
 * move and up. Each handler checks m_Holder before it goes on to Press, Move or Release. Press and
 * Move record m_Last, and Release sends it as the point of the up. Both conversions use the sizes
 * from the last SetViewSize, so that call has to follow a resize.
 */
#include "platform/sdl/PointerMapper.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace ym {

void PointerMapper::SetViewSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // A minimised window may report zero; keep the mapping finite.
    m_WindowSize =
        Vec2(static_cast<float>(std::max(windowWidth, 1)), static_cast<float>(std::max(windowHeight, 1)));
    m_DrawableSize =
        Vec2(static_cast<float>(std::max(drawableWidth, 1)), static_cast<float>(std::max(drawableHeight, 1)));
}

Vec2 PointerMapper::FromWindowPoint(float x, float y) const {
    // A window point covers a square of pixels; the pointer is at its centre.
    const Vec2 scale = m_DrawableSize / m_WindowSize;
    // In a 400x300 window with an 800x600 drawable the scale is 2, so point (0, 0) becomes (1,
    // 599).
    return {(x + 0.5f) * scale.x, m_DrawableSize.y - (y + 0.5f) * scale.y};
}

Vec2 PointerMapper::FromNormalised(float x, float y) const {
    return {x * m_DrawableSize.x, (1.0f - y) * m_DrawableSize.y};
}

void PointerMapper::Press(Holder holder, int64_t finger, const Vec2& position) {
    m_Holder = holder;
    m_Finger = finger;
    m_Last = position;
    m_Input.QueuePointerDown(position);
}

void PointerMapper::Move(const Vec2& position) {
    m_Last = position;
    m_Input.QueuePointerMove(position);
}

void PointerMapper::Release() {
    // Repeated calls, as when focus loss is followed by going to the background, queue one up
    // only.
    if (m_Holder == Holder::None) return;
    m_Holder = Holder::None;
    m_Input.QueuePointerUp(m_Last);
}

void PointerMapper::MouseDown(float x, float y) {
    if (m_Holder == Holder::None) Press(Holder::Mouse, 0, FromWindowPoint(x, y));
}

void PointerMapper::MouseUp(float x, float y) {
    if (m_Holder != Holder::Mouse) return;
    // Stored first, because Release queues m_Last.
    m_Last = FromWindowPoint(x, y);
    Release();
}

void PointerMapper::MouseMove(float x, float y) {
    if (m_Holder != Holder::Finger) Move(FromWindowPoint(x, y));
}

void PointerMapper::FingerDown(int64_t finger, float x, float y) {
    if (m_Holder == Holder::None) Press(Holder::Finger, finger, FromNormalised(x, y));
}

void PointerMapper::FingerUp(int64_t finger, float x, float y) {
    // Another finger lifting has a different id and leaves the hold alone.
    if (m_Holder != Holder::Finger || m_Finger != finger) return;
    m_Last = FromNormalised(x, y);
    Release();
}

void PointerMapper::FingerMove(int64_t finger, float x, float y) {
    if (m_Holder == Holder::Finger && m_Finger == finger) Move(FromNormalised(x, y));
}

}  // namespace ym
