#include "platform/input/Input.h"

#include "platform/Engine.h"

namespace ym {

void InputState::QueuePointerMove(const Vec2& position) {
    m_Queue.push_back({Kind::Move, position});
}
void InputState::QueuePointerDown(const Vec2& position) {
    m_Queue.push_back({Kind::Down, position});
}
void InputState::QueuePointerUp(const Vec2& position) {
    m_Queue.push_back({Kind::Up, position});
}
void InputState::QueueTap(const Vec2& position) {
    QueuePointerDown(position);
    QueuePointerUp(position);
}
void InputState::QueueBackKey() {
    m_Queue.push_back({Kind::Back, Vec2(0.0f)});
}

void InputState::BeginFrame() {
    m_Down = m_Up = m_Back = false;
    // A frame takes one press at most: the engine reads a single pointer position per frame, so a
    // second tap that arrived during a slow frame would land at the first one's place and be lost.
    // It waits, with everything queued after it, for the next frame.
    std::size_t taken = 0;
    for (; taken < m_Queue.size(); ++taken) {
        const Event& e = m_Queue[taken];
        if (e.kind == Kind::Down && m_Down) break;
        switch (e.kind) {
            case Kind::Move:
                // The press position wins over later events in its frame: taps pick where they began.
                if (!m_Down) m_Position = e.position;
                break;
            case Kind::Down:
                m_Position = e.position;
                m_Down = true;
                m_Held = true;
                break;
            case Kind::Up:
                if (!m_Down) m_Position = e.position;
                m_Up = true;
                m_Held = false;
                break;
            case Kind::Back:
                m_Back = true;
                break;
        }
    }
    m_Touched = !m_Queue.empty() || m_Held;
    // Erasing the front keeps the queue's room, so a frame allocates nothing.
    m_Queue.erase(m_Queue.begin(), m_Queue.begin() + static_cast<std::ptrdiff_t>(taken));
}

Vec2 Input::mousePosition() {
    return Engine::Current().input().pointerPosition();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Engine::Current().input().GetPointerDown();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Engine::Current().input().GetPointerUp();
}
bool Input::GetMouseButton(int button) {
    return button == 0 && Engine::Current().input().GetPointer();
}
bool Input::GetKeyDown(KeyCode key) {
    return key == KeyCode::Escape && Engine::Current().input().GetBackKeyDown();
}

}  // namespace ym
