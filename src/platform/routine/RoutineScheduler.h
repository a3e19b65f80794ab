#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace ym {

struct RoutineTask {
    uint32_t id = 0;
    ObjectId owner;
    Routine::Handle handle;
    WaitRequest wait;
    int64_t waitFrame = 0;         // frame in which the current wait began
    int64_t lastResumeFrame = -1;  // never resumed twice in one frame
    int64_t waitStep = 0;  // physics steps completed when a physics wait began, the current one included
    double until = 0.0;
    bool running = false;
    bool dead = false;
};

// Runs routines: starts them, files them by what they wait for, and resumes them at their points of
// the frame. Owned by the Engine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(ObjectId owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;

    // After each physics step (called once per step: the scheduler counts the steps).
    void ResumePhysicsWaiters();
    // After the frame's updates: frame, frame-count and time waits.
    void ResumeFrameWaiters();

    std::size_t runningCount() const;

private:
    void Resume(RoutineTask* task);
    void File(RoutineTask* task);
    void Kill(RoutineTask* task);
    void Reap();
    bool Ready(const RoutineTask& task) const;
    static bool OwnerDestroying(const RoutineTask& task);

    const TimeState& m_Time;
    std::vector<std::unique_ptr<RoutineTask>> m_Tasks;
    std::vector<RoutineTask*> m_PhysicsWaiters;
    std::vector<RoutineTask*> m_FrameWaiters;
    std::vector<RoutineTask*> m_Snapshot;
    int64_t m_PhysicsSteps = 0;  // physics steps completed
    uint32_t m_NextId = 0;
    int m_PassDepth = 0;
    bool m_NeedsReap = false;
};

}  // namespace ym
