#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace ym {

struct RoutineTask;

// What a suspended routine waits for.
struct WaitRequest {
    enum class Kind : uint8_t { None, NextFrame, Frames, PhysicsStep, Seconds, RealSeconds };
    Kind kind = Kind::None;
    int frames = 0;
    double seconds = 0.0;
};

// A routine: a C++20 coroutine that waits with `co_await NextFrame()` and the like. Start it with
// Component::StartRoutine, which owns it from then on.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_Handle) m_Handle.destroy();
    }

    Handle Release() { return std::exchange(m_Handle, {}); }

private:
    explicit Routine(Handle h) : m_Handle(h) {}
    Handle m_Handle;
};

// The awaitable behind every wait.
struct RoutineWait {
    WaitRequest request;

    bool await_ready() const noexcept { return request.kind == WaitRequest::Kind::None; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the updates.
inline RoutineWait NextFrame() {
    return {{WaitRequest::Kind::NextFrame, 0, 0.0}};
}
// Resumes after the next physics step.
inline RoutineWait NextPhysicsStep() {
    return {{WaitRequest::Kind::PhysicsStep, 0, 0.0}};
}
// Resumes n frames later; 0 does not wait.
inline RoutineWait Frames(int n) {
    return n > 0 ? RoutineWait{{WaitRequest::Kind::Frames, n, 0.0}} : RoutineWait{};
}
// Resumes once this many seconds of game time (scaled by the time scale) have passed.
inline RoutineWait Seconds(double s) {
    return {{WaitRequest::Kind::Seconds, 0, s}};
}
// Resumes once this many seconds of real time have passed, whatever the time scale.
inline RoutineWait RealSeconds(double s) {
    return {{WaitRequest::Kind::RealSeconds, 0, s}};
}

}  // namespace ym
