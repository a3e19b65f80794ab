#pragma once

#include <cstddef>

#include "platform/core/Component.h"
#include "runner/Script.h"

namespace ym {

// Plays a runner script in the window, one action at a time across the frames the window runs,
// through the same real input the headless runner uses. It lives for the whole run.
class ScriptPlayer : public Component {
public:
    Script m_Script;

    void OnCreate() override;
    void OnUpdate() override;
    bool finished() const { return m_Next >= m_Script.size() && m_Wait == Wait::None; }

private:
    enum class Wait { None, Frame, Time, Idle, Judged };

    Wait m_Wait = Wait::None;
    double m_Until = 0.0;
    std::size_t m_Next = 0;
    bool m_Started = false;
};

}  // namespace ym
