#pragma once

#include "common/ElementColor.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class MeshRenderer;
class RailcarLock;

// A key riding on a railcar; when that railcar's train leaves, it flies to its lock and opens it.
class RailcarKey : public Component {
public:
    enum class State { Idle = 0, Fly = 1 };
    static constexpr float kSpeed = 30.0f;

    // Level data.
    ElementColor m_Color = ElementColor::Blue;
    Ref<RailcarLock> m_Lock;  // looked up by colour at creation when absent
    Ref<MeshRenderer> m_MeshRenderer;

    ElementColor color() const { return m_Color; }
    RailcarLock* railcarLock() const { return m_Lock.get(); }
    void setRailcarLock(RailcarLock* lock) { m_Lock = lock; }
    State state() const { return m_State; }
    void setState(State state) { m_State = state; }

    void OnCreate() override;
    void OnUpdate() override;
    void FlyToTheLock() { m_State = State::Fly; }

private:
    State m_State = State::Idle;
};

}  // namespace ym
