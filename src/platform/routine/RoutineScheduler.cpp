/*
 * Drives coroutines across frames and physics steps. Start runs a routine to its first co_await,
 * which writes its request into the task through the promise; File then works out when that wait
 * ends and puts the task in the physics or the frame list. The two resume passes take a list,
 * resume what is due and file it again. A routine that ends or is stopped goes through Kill, which
 * destroys its coroutine, and Reap, which frees its task once no pass is under way.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>

#include "platform/services/Log.h"

namespace ym {

void Routine::promise_type::unhandled_exception() {
    // No exception may cross the frame loop: report it and end the routine.
    try {
        // This runs inside the coroutine's own catch handler, so a bare throw raises the same
        // exception again for sorting by type.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void RoutineWait::await_suspend(Routine::Handle h) const noexcept {
    if (RoutineTask* task = h.promise().task) task->wait = request;
}

RoutineScheduler::RoutineScheduler(const TimeState& time) : m_Time(time) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : m_Tasks)
        if (task->handle) task->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = ++m_NextId;
    if (task->id == 0) task->id = ++m_NextId;
    task->owner = owner;
    task->handle = handle;
    // Must be set before the first resume, because the first wait already looks up its task here.
    handle.promise().task = task.get();
    RoutineTask* raw = task.get();
    m_Tasks.push_back(std::move(task));

    // A started routine runs at once up to its first wait; this is not a resumption.
    raw->running = true;
    raw->wait = {};
    raw->handle.resume();
    raw->running = false;
    const bool finished = raw->dead || raw->handle.done();
    const uint32_t id = raw->id;
    File(raw);  // may free the task when it has finished
    return finished ? RoutineHandle{} : RoutineHandle{id};
}

void RoutineScheduler::File(RoutineTask* task) {
    // Dead at this point means the routine was stopped while it ran; running is false again by
    // now, so this second Kill destroys it.
    if (task->dead || task->handle.done()) {
        Kill(task);
        return;
    }
    task->waitFrame = m_Time.frameCount;
    switch (task->wait.kind) {
        // With 5 steps done, a wait begun between steps gets waitStep 5 and ends after step 6; one
        // begun during step 6 gets 6 and ends after step 7.
        case WaitRequest::Kind::PhysicsStep:
            // Filed during a step (from a trigger callback), it waits for the step after that one.
            task->waitStep = m_PhysicsSteps + (m_Time.inPhysicsStep ? 1 : 0);
            m_PhysicsWaiters.push_back(task);
            break;
        case WaitRequest::Kind::Seconds:
            task->until = m_Time.time + task->wait.seconds;
            m_FrameWaiters.push_back(task);
            break;
        case WaitRequest::Kind::RealSeconds:
            task->until = m_Time.unscaledTime + task->wait.seconds;
            m_FrameWaiters.push_back(task);
            break;
        case WaitRequest::Kind::NextFrame:
        case WaitRequest::Kind::Frames:
            m_FrameWaiters.push_back(task);
            break;
        case WaitRequest::Kind::None:
            // Suspended by something other than our waits: treat it as the next frame.
            task->wait.kind = WaitRequest::Kind::NextFrame;
            m_FrameWaiters.push_back(task);
            break;
    }
}

void RoutineScheduler::Resume(RoutineTask* task) {
    task->lastResumeFrame = m_Time.frameCount;
    task->running = true;
    // Cleared so that File can tell a suspension that set no request from an old wait.
    task->wait = {};
    task->handle.resume();
    task->running = false;
    File(task);
}

void RoutineScheduler::Kill(RoutineTask* task) {
    if (task->running) {
        // Stopped from inside itself: it is destroyed once it suspends.
        task->dead = true;
        return;
    }
    if (task->handle) {
        task->handle.destroy();
        task->handle = {};
    }
    task->dead = true;
    m_NeedsReap = true;
    if (m_PassDepth == 0) Reap();
}

void RoutineScheduler::Reap() {
    if (!m_NeedsReap) return;
    auto dead = [](const RoutineTask* t) { return t->dead && !t->running; };
    // The waiter lists go first: their test reads the tasks, which the last erase frees. A stopped
    // task that is still running stays, and is flagged again when File kills it.
    std::erase_if(m_PhysicsWaiters, dead);
    std::erase_if(m_FrameWaiters, dead);
    std::erase_if(m_Tasks, [](const std::unique_ptr<RoutineTask>& t) { return t->dead && !t->running; });
    m_NeedsReap = false;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& task : m_Tasks)
        if (task->id == handle.id && !task->dead) {
            Kill(task.get());
            return;
        }
}

void RoutineScheduler::StopAllOwnedBy(ObjectId owner) {
    // Holds Reap back, since it would erase from m_Tasks under this loop; within a resume pass the
    // enclosing pass reaps.
    ++m_PassDepth;
    for (auto& task : m_Tasks)
        if (task->owner == owner && !task->dead) Kill(task.get());
    --m_PassDepth;
    if (m_PassDepth == 0) Reap();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& task : m_Tasks)
        if (task->id == handle.id) return !task->dead;
    return false;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_Tasks.begin(), m_Tasks.end(), [](const auto& t) { return !t->dead; }));
}

bool RoutineScheduler::Ready(const RoutineTask& task) const {
    const int64_t frame = m_Time.frameCount;
    if (task.lastResumeFrame == frame) return false;
    switch (task.wait.kind) {
        case WaitRequest::Kind::NextFrame:
            return frame > task.waitFrame;
        case WaitRequest::Kind::Frames:
            // A wait of 3 begun in frame 10 ends in frame 13.
            return frame >= task.waitFrame + task.wait.frames;
        case WaitRequest::Kind::Seconds:
            // The frame test makes even Seconds(0) wait for a later frame.
            return frame > task.waitFrame && m_Time.time >= task.until;
        case WaitRequest::Kind::RealSeconds:
            return frame > task.waitFrame && m_Time.unscaledTime >= task.until;
        default:
            return false;
    }
}

// The cast requires the owner id to be a component's. An owner that resolves to null gives false,
// so this test does not hold its routine back.
bool RoutineScheduler::OwnerDestroying(const RoutineTask& task) {
    // Its owner gets no more callbacks; the routine waits on and is cancelled with it (or goes on
    // should the owner's object be moved out from under a dying parent).
    const auto* owner = static_cast<const Component*>(Object::Resolve(task.owner));
    return owner && owner->isDestroying();
}

void RoutineScheduler::ResumePhysicsWaiters() {
    ++m_PhysicsSteps;
    if (m_PhysicsWaiters.empty()) return;
    ++m_PassDepth;
    // Swapping empties the member list, so a routine that waits again is added there and not to
    // the list being walked.
    m_Snapshot.swap(m_PhysicsWaiters);
    for (RoutineTask* task : m_Snapshot) {
        if (task->dead) continue;
        if (task->waitStep < m_PhysicsSteps && task->lastResumeFrame != m_Time.frameCount &&
            !OwnerDestroying(*task)) {
            Resume(task);
        } else {
            m_PhysicsWaiters.push_back(task);
        }
    }
    m_Snapshot.clear();
    --m_PassDepth;
    Reap();
}

void RoutineScheduler::ResumeFrameWaiters() {
    if (m_FrameWaiters.empty()) return;
    ++m_PassDepth;
    m_Snapshot.swap(m_FrameWaiters);
    for (RoutineTask* task : m_Snapshot) {
        // Stopped earlier in this pass; its task is still allocated because Reap waits for the
        // depth to fall to 0.
        if (task->dead) continue;
        if (Ready(*task) && !OwnerDestroying(*task)) {
            Resume(task);
        } else {
            m_FrameWaiters.push_back(task);
        }
    }
    m_Snapshot.clear();
    --m_PassDepth;
    Reap();
}

}  // namespace ym
