#pragma once

#include <cstdint>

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

    // The mouse and the fingers share the one pointer: whichever presses while nothing holds it (the
    // mouse, or one finger) holds it until released, and the others are ignored meanwhile.

    // Left mouse button and motion, in window points. Motion with nothing held moves the pointer.
    void MouseDown(float x, float y);
    void MouseUp(float x, float y);
    void MouseMove(float x, float y);

    // Touch, normalised to 0..1 over the window.
    void FingerDown(int64_t finger, float x, float y);
    void FingerUp(int64_t finger, float x, float y);
    void FingerMove(int64_t finger, float x, float y);

    // Lets go of the held pointer where it was last and forgets it: for when the window loses the
    // focus or the app goes to the background, after which its own release may never come.
    void Release();

    // Engine pixels of a point given in window points or in normalised window coordinates.
    Vec2 FromWindowPoint(float x, float y) const;
    Vec2 FromNormalised(float x, float y) const;

private:
    InputState& m_Input;
    Vec2 m_WindowSize{1.0f};
    Vec2 m_DrawableSize{1.0f};
    enum class Holder { None, Mouse, Finger };

    void Press(Holder holder, int64_t finger, const Vec2& position);
    void Move(const Vec2& position);

    Holder m_Holder = Holder::None;
    int64_t m_Finger = 0;  // the finger that holds the pointer
    Vec2 m_Last{0.0f};     // the held pointer's last position, engine pixels
};

}  // namespace ym
