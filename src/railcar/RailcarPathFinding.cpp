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
#include "platform/services/Log.h"
#include "platform/services/Trace.h"
#include "railcar/Railcar.h"
#include "track/Rail.h"
#include "track/RailJoint.h"

namespace ym {

uint64_t Railcar::s_SearchNumber = 0;

bool Railcar::StartMove(Rail* targetRail, bool saveToHistory) {
    if (!(m_MaxSpeed > 0.0f)) return false;
    Rail* startRail = Rail::FindClosestRail(sceneObject());
    if (!startRail || startRail == targetRail) return false;
    if (saveToHistory && m_HistoryRails.empty()) m_HistoryRails.emplace_back(startRail);
    m_TargetRail = targetRail;

    m_Barriers.clear();
    FindAll(m_Barriers);
    if (!m_Barriers.empty()) {
        for (Barrier* b : m_Barriers) b->CommunicateJoints();
        FindJointPath(startRail, ResultList::OpenBarrier);
        for (Barrier* b : m_Barriers)
            if (b->state() == Barrier::State::Close) b->DiscommunicateJoints();
    }
    const bool moved = FindPathAndMove(startRail, saveToHistory);
    m_Barriers.clear();
    if (Trace::enabled())
        Trace::Record(moved ? "moveStarted" : "moveRefused", sceneObject().name(),
                      targetRail ? targetRail->sceneObject().name() : std::string());
    return moved;
}

bool Railcar::FindPathAndMove(Rail* startRail, bool saveToHistory) {
    FindJointPath(startRail, ResultList::Final);
    FindPathToTargetRail();
    if (m_Paths.empty()) {
        // A search that met a loop tells nothing about the barriers: nothing shakes.
        if (m_Search == Search::Loop) {
            m_OpenBarrierJoints.clear();
            m_HasOpenBarrierJoints = false;
            return false;
        }
        if (!m_HasOpenBarrierJoints || m_OpenBarrierJoints.empty()) return false;
        // The search stops at the near joint of a closed barrier, and that joint lies on the route
        // that the open barriers allowed: the barriers holding such joints are the ones in the way.
        for (Barrier* barrier : m_Barriers) {
            const bool inTheWay =
                std::any_of(m_EndJoints.begin(), m_EndJoints.end(), [&](const Ref<RailJoint>& end) {
                    return end && barrier->ContainJoint(end.get()) &&
                           std::any_of(m_OpenBarrierJoints.begin(), m_OpenBarrierJoints.end(),
                                       [&](const Ref<RailJoint>& j) { return j.get() == end.get(); });
                });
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
    m_Search = Search::Running;
    ++s_SearchNumber;
    std::vector<Ref<RailJoint>>& route = result == ResultList::Final ? m_FinalJoints : m_OpenBarrierJoints;
    bool& found = result == ResultList::Final ? m_HasFinalJoints : m_HasOpenBarrierJoints;
    route.clear();
    found = false;
    if (startRail->railJoints().empty()) return;
    RailJoint* start = startRail->railJoints().front().get();
    if (!start) return;
    start->setSearchMark(s_SearchNumber);
    RecursiveFindPath(start, result, nullptr);
    if (m_Search == Search::Loop) {
        // No route over a track that meets itself is sure to be the one: the move is refused.
        route.clear();
        found = false;
    }
}

namespace {
// The joint's first link that the search may take: a live joint not of the rail being left.
RailJoint* FirstStep(const RailJoint& joint, const Rail* exceptRail) {
    for (std::size_t i = 0; i < joint.communicateCount(); ++i) {
        RailJoint* n = joint.GetCommunicateAt(i);
        if (n && !(exceptRail && exceptRail->HasJoint(n))) return n;
    }
    return nullptr;
}
}  // namespace

void Railcar::RecursiveFindPath(RailJoint* joint, ResultList result, const Rail* exceptRail) {
    RailJoint* exit = FirstStep(*joint, exceptRail);
    if (!exit) {
        m_EndJoints.emplace_back(joint);
        return;
    }
    if (joint->rail() == m_TargetRail.get()) {
        // Found: the route walked so far, then the exit joint. On a track without loops it is the
        // only route, so the search ends here.
        std::vector<Ref<RailJoint>>& route =
            result == ResultList::Final ? m_FinalJoints : m_OpenBarrierJoints;
        route.assign(m_Joints.begin(), m_Joints.end());
        route.emplace_back(exit);
        (result == ResultList::Final ? m_HasFinalJoints : m_HasOpenBarrierJoints) = true;
        m_Search = Search::Found;
        return;
    }
    // The joints of the rail being left are the exception, so the search never steps back onto it.
    const Rail* leaving = joint->rail();
    for (std::size_t i = 0; i < joint->communicateCount() && m_Search == Search::Running; ++i) {
        RailJoint* n = joint->GetCommunicateAt(i);
        if (!n || (exceptRail && exceptRail->HasJoint(n))) continue;
        // On a track without loops every joint is reached once at most; a second time means the
        // search would circle without end.
        if (n->searchMark() == s_SearchNumber) {
            m_Search = Search::Loop;
            Log::Warning(
                "route search: the track meets itself (a loop, or three joints on one spot) at " +
                (n->rail() ? n->rail()->sceneObject().name() : std::string("a joint without a rail")) +
                "; the move is refused");
            return;
        }
        n->setSearchMark(s_SearchNumber);
        m_Joints.emplace_back(n);
        RecursiveFindPath(n, result, leaving);
        m_Joints.pop_back();
    }
}

void Railcar::FindPathToTargetRail() {
    m_Paths.clear();
    if (!m_HasFinalJoints) return;
    for (std::size_t i = 0; i + 1 < m_FinalJoints.size(); ++i) {
        RailJoint* a = m_FinalJoints[i].get();
        RailJoint* b = m_FinalJoints[i + 1].get();
        if (!a || !b || a->rail() != b->rail() || !a->rail()) continue;
        a->rail()->AppendPaths(a->index(), b->index(), m_Paths);
    }
    if (!m_Paths.empty()) {
        const Vec3 first = m_Paths.front()->position();
        const float toFront = m_FrontWheel ? math::Distance(first, m_FrontWheel->position()) : 0.0f;
        const float toBack = m_BackWheel ? math::Distance(first, m_BackWheel->position()) : 0.0f;
        m_Wheel = toFront < toBack ? m_FrontWheel : m_BackWheel;
    }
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
