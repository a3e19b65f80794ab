/*
 * Plays a script as a state machine driven by OnUpdate. An update first deals with the wait the
 * last action left in m_Wait; once that is over, it starts at most one action from m_Script. Taps
 * and the back key go in as queued input, and a tap's target is looked up when its turn comes, in
 * the level as it then stands.
 */
#include "runner/ScriptPlayer.h"

#include "advice/YardIdle.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/services/Log.h"
#include "runner/ScriptRunner.h"
#include "runner/ScriptTargets.h"
#include "track/RailBranch.h"
#include "yard/LevelInfo.h"

namespace ym {

void ScriptPlayer::OnCreate() {
    sceneObject().SetKeepAlive();
}

void ScriptPlayer::OnUpdate() {
    Engine& engine = Engine::Current();
    // The script begins once a level is in place and still, as a headless run's does.
    if (!m_Started) {
        const LevelInfo* info = FindFirst<LevelInfo>();
        if (!info || !YardIdle::IsIdle(engine)) return;
        // A branch without rails has not assembled yet. Once m_Started is set it stays set, so
        // this check is not made again for a later level.
        for (const auto& [id, branch] : info->sidings)
            if (!branch || branch->rails().empty()) return;
        m_Started = true;
    }
    switch (m_Wait) {
        // Gives queued input a frame to itself: queued in update 1, passed over in update 2, next
        // action in update 3.
        case Wait::Frame:
            m_Wait = Wait::None;
            return;
        case Wait::Time:
            if (Time::time() < m_Until) return;
            break;
        case Wait::Idle:
            // Reaching the limit ends the wait just as stillness does, and the script goes on.
            if (!YardIdle::IsIdle(engine) && Time::unscaledTime() < m_Until) return;
            break;
        case Wait::Judged:
            if (!ScriptTargets::IsJudged(engine) && Time::unscaledTime() < m_Until) return;
            ScriptTargets::ShowHint();
            m_Wait = Wait::Frame;
            return;
        case Wait::None:
            break;
    }
    m_Wait = Wait::None;
    if (m_Next >= m_Script.size()) return;
    const ScriptAction& action = m_Script[m_Next++];
    switch (action.kind) {
        case ScriptAction::Kind::Wait:
            // m_Until is game time here but unscaled time for Idle and Judged, so m_Wait decides
            // which clock it is compared with.
            m_Wait = Wait::Time;
            m_Until = Time::time() + action.seconds;
            return;
        case ScriptAction::Kind::WaitIdle:
            // From the next frame on, so that what the last action started has begun.
            m_Wait = Wait::Idle;
            m_Until = Time::unscaledTime() + ScriptRunner::kIdleLimit;
            return;
        case ScriptAction::Kind::Back:
            engine.input().QueueBackKey();
            m_Wait = Wait::Frame;
            return;
        case ScriptAction::Kind::Hint:
            m_Wait = Wait::Judged;
            m_Until = Time::unscaledTime() + ScriptRunner::kIdleLimit;
            return;
        default: {
            Vec2 point;
            std::string error;
            if (!ScriptTargets::TapPoint(action, point, error)) {
                Log::Error("script: " + error + "; the rest of the script is dropped");
                // With m_Wait already None, this makes finished() true.
                m_Next = m_Script.size();
                return;
            }
            engine.input().QueueTap(point);
            m_Wait = Wait::Frame;
            return;
        }
    }
}

}  // namespace ym
