#pragma once

#include <vector>

#include "platform/math/Math.h"

namespace ym {

enum class KeyCode { Escape };

// The frame's pointer and key state. Hosts (the window, the headless runner, tests) queue events;
// the engine latches them at the input step of the next frame, so every event belongs to exactly one
// frame. Screen positions are in pixels with the origin at the bottom left.
class InputState {
public:
    void QueuePointerMove(const Vec2& position);
    void QueuePointerDown(const Vec2& position);
    void QueuePointerUp(const Vec2& position);
    // A press and a release at one point within the next frame.
    void QueueTap(const Vec2& position);
    void QueueBackKey();

    // Latches the queued events as this frame's input.
    void BeginFrame();

    const Vec2& pointerPosition() const { return m_Position; }
    bool GetPointerDown() const { return m_Down; }
    bool GetPointerUp() const { return m_Up; }
    bool GetPointer() const { return m_Held; }
    bool GetBackKeyDown() const { return m_Back; }
    // Whether anything came in this frame (a move included) or the pointer is held down.
    bool touched() const { return m_Touched; }

private:
    enum class Kind { Move, Down, Up, Back };
    struct Event {
        Kind kind;
        Vec2 position;
    };

    std::vector<Event> m_Queue;
    Vec2 m_Position{0.0f};
    bool m_Down = false;
    bool m_Up = false;
    bool m_Held = false;
    bool m_Back = false;
    bool m_Touched = false;
};

// Static view of the current frame's input, for game code. Button 0 is the primary pointer.
class Input {
public:
    static Vec2 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static bool GetKeyDown(KeyCode key);
};

}  // namespace ym
