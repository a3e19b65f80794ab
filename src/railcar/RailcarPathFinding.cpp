// Railcar path finding: the route search over the joint graph, the path built from the route, the
// leading wheel and the distances of the move.
#include <algorithm>

#include "elements/Barrier.h"
#include "elements/RailcarBomb.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Trace.h"
#include "railcar/Railcar.h"
#include "track/Rail.h"
#include "track/RailJoint.h"

namespace ym {

bool Railcar::StartMove(Rail* targetRail, bool saveToHistory) {
    if (!(m_MaxSpeed > 0.0f)) return false;
    Rail* startRail = Rail::FindClosestRail(sceneObject());
    if (!startRail || startRail == targetRail) return false;
    if (saveToHistory && m_HistoryRails.empty()) m_HistoryRails.emplace_back(startRail);
    m_TargetRail = targetRail;

    const std::vector<Barrier*> barriers = FindAll<Barrier>();
    if (!barriers.empty()) {
        for (Barrier* b : barriers) b->CommunicateJoints();
        FindJointPath(startRail, ResultList::OpenBarrier);
        for (Barrier* b : barriers)
            if (b->state() == Barrier::State::Close) b->DiscommunicateJoints();
    }
    const bool moved = FindPathAndMove(startRail, saveToHistory);
    if (Trace::enabled())
        Trace::Record(moved ? "moveStarted" : "moveRefused", sceneObject().name(),
                      targetRail ? targetRail->sceneObject().name() : std::string());
    return moved;
}

bool Railcar::FindPathAndMove(Rail* startRail, bool saveToHistory) {
    FindJointPath(startRail, ResultList::Final);
    m_Paths = FindPathToTargetRail();
    if (m_Paths.empty()) {
        if (!m_HasOpenBarrierJoints || m_OpenBarrierJoints.empty()) return false;
        // The search stops at the near joint of a closed barrier, and that joint lies on the route
        // that the open barriers allowed: the barriers holding such joints are the ones in the way.
        std::vector<RailJoint*> blocked;
        for (const Ref<RailJoint>& end : m_EndJoints) {
            const bool onOpenRoute =
                std::any_of(m_OpenBarrierJoints.begin(), m_OpenBarrierJoints.end(),
                            [&](const Ref<RailJoint>& j) { return j.get() == end.get(); });
            if (onOpenRoute && end) blocked.push_back(end.get());
        }
        for (Barrier* barrier : FindAll<Barrier>()) {
            const bool inTheWay = std::any_of(blocked.begin(), blocked.end(),
                                              [&](RailJoint* j) { return barrier->ContainJoint(j); });
            if (inTheWay) barrier->Shake();
        }
        m_OpenBarrierJoints.clear();
        m_HasOpenBarrierJoints = false;
        return false;
    }
    if (saveToHistory) m_HistoryRails.push_back(m_TargetRail);
    SetOutline(false);
    m_State = State::MOVE_FASTER;
    m_NextPointIndex = 0;
    m_Speed = 0.0f;
    m_TotalDistance = GetTotalDistance(m_Paths);
    m_CurrentDistance = 0.0f;
    // The distance covered in half a second when braking from top speed.
    m_SlowDistance = m_MaxSpeed * 0.5f - m_Acceleration * 0.125f;
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->setEnabled(true);
    return true;
}

void Railcar::FindJointPath(Rail* startRail, ResultList result) {
    m_Joints.clear();
    m_EndJoints.clear();
    if (result == ResultList::Final) {
        m_FinalJoints.clear();
        m_HasFinalJoints = false;
    } else {
        m_OpenBarrierJoints.clear();
        m_HasOpenBarrierJoints = false;
    }
    if (startRail->railJoints().empty()) return;
    if (RailJoint* start = startRail->railJoints().front().get()) RecursiveFindPath(start, result, nullptr);
}

void Railcar::RecursiveFindPath(RailJoint* joint, ResultList result,
                                const std::vector<RailJoint*>* exceptJoint) {
    const std::vector<RailJoint*> next = joint->GetCommunicate(exceptJoint);
    if (next.empty()) {
        m_EndJoints.emplace_back(joint);
        return;
    }
    if (joint->rail() == m_TargetRail.get()) {
        // Found: the route walked so far, then the exit joint. Every find replaces the last one.
        std::vector<Ref<RailJoint>>& route =
            result == ResultList::Final ? m_FinalJoints : m_OpenBarrierJoints;
        route = m_Joints;
        route.emplace_back(next.front());
        (result == ResultList::Final ? m_HasFinalJoints : m_HasOpenBarrierJoints) = true;
        return;
    }
    // The joints of the rail being left are the exception, so the search never steps back onto it.
    const std::vector<RailJoint*> leaving =
        joint->rail() ? joint->rail()->GetJoints() : std::vector<RailJoint*>{};
    for (RailJoint* n : next) {
        m_Joints.emplace_back(n);
        RecursiveFindPath(n, result, &leaving);
        m_Joints.pop_back();
    }
}

std::vector<Ref<SceneObject>> Railcar::FindPathToTargetRail() {
    std::vector<Ref<SceneObject>> path;
    if (!m_HasFinalJoints) return path;
    for (std::size_t i = 0; i + 1 < m_FinalJoints.size(); ++i) {
        RailJoint* a = m_FinalJoints[i].get();
        RailJoint* b = m_FinalJoints[i + 1].get();
        if (!a || !b || a->rail() != b->rail() || !a->rail()) continue;
        if (auto points = a->rail()->GetPaths(a->index(), b->index()))
            for (SceneObject* p : *points) path.emplace_back(p);
    }
    if (!path.empty()) {
        const Vec3 first = path.front()->position();
        const float toFront = m_FrontWheel ? math::Distance(first, m_FrontWheel->position()) : 0.0f;
        const float toBack = m_BackWheel ? math::Distance(first, m_BackWheel->position()) : 0.0f;
        m_Wheel = toFront < toBack ? m_FrontWheel : m_BackWheel;
    }
    return path;
}

float Railcar::GetTotalDistance(const std::vector<Ref<SceneObject>>& path) const {
    float total = 0.0f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        total += math::Distance(path[i]->position(), path[i + 1]->position());
    if (!path.empty() && m_Wheel) total += math::Distance(m_Wheel->position(), path.front()->position());
    return total;
}

template <class T>
T* Railcar::FindGameElementAtSamePosition() const {
    const Vec3 p = sceneObject().position();
    for (T* element : FindAll<T>())
        if (math::Distance(p, element->sceneObject().position()) < math::kSameSpot) return element;
    return nullptr;
}

template RailcarLock* Railcar::FindGameElementAtSamePosition<RailcarLock>() const;
template RailcarKey* Railcar::FindGameElementAtSamePosition<RailcarKey>() const;
template RailcarBomb* Railcar::FindGameElementAtSamePosition<RailcarBomb>() const;

}  // namespace ym
