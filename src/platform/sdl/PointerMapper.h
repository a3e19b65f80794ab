#pragma once

#include <cstdint>
#include <optional>

#include "platform/math/Math.h"

namespace ym {

class InputState;

// Turns the window's mouse and touch events into the engine's one primary pointer. Window events
// come with the origin at the top left, mouse positions in window points and touch positions
// normalised over the window; the engine wants pixels of the drawable with the origin at the bottom
// left. On HiDPI screens the drawable has more pixels than the window has points.
class PointerMapper {
public:
    explicit PointerMapper(InputState& input) : m_Input(input) {}

    void SetViewSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Left mouse button and motion, in window points.
    void MouseDown(float x, float y);
    void MouseUp(float x, float y);
    void MouseMove(float x, float y);

    // Touch, normalised to 0..1 over the window. The first finger down while none is held is the
    // primary pointer; other fingers are ignored until it lifts.
    void FingerDown(int64_t finger, float x, float y);
    void FingerUp(int64_t finger, float x, float y);
    void FingerMove(int64_t finger, float x, float y);

    // Engine pixels of a point given in window points or in normalised window coordinates.
    Vec2 FromWindowPoint(float x, float y) const;
    Vec2 FromNormalised(float x, float y) const;

private:
    InputState& m_Input;
    Vec2 m_WindowSize{1.0f};
    Vec2 m_DrawableSize{1.0f};
    std::optional<int64_t> m_PrimaryFinger;
};

}  // namespace ym
