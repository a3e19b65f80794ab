/*
 * Maintains the outgoing links of a joint and answers queries on them. Add and remove touch this
 * joint's list alone, so a caller that wants a two-way link has to make both calls. Lists handed
 * out are fresh vectors of raw pointers, which later changes to the links do not affect.
 */
#include "track/RailJoint.h"

#include <algorithm>

#include "track/Rail.h"

namespace ym {

int RailJoint::index() const {
    const Rail* r = m_Rail.get();
    if (!r) return 0;
    const auto& joints = r->railJoints();
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].get() == this) return static_cast<int>(i);
    return 0;
}

bool RailJoint::Communicates(const RailJoint* joint) const {
    return std::any_of(m_Communicate.begin(), m_Communicate.end(),
                       [joint](const Ref<RailJoint>& j) { return j.get() == joint; });
}

void RailJoint::AddCommunicate(RailJoint* joint) {
    // Null is refused first, because the entry of a destroyed joint also reads as null and must
    // not count as a match.
    if (!joint || Communicates(joint)) return;
    m_Communicate.emplace_back(joint);
}

void RailJoint::RemoveCommunicate(RailJoint* joint) {
    auto it = std::find_if(m_Communicate.begin(), m_Communicate.end(),
                           [joint](const Ref<RailJoint>& j) { return j.get() == joint; });
    // Erasing one entry is enough, since AddCommunicate admits no duplicates.
    if (it != m_Communicate.end()) m_Communicate.erase(it);
}

std::vector<RailJoint*> RailJoint::GetCommunicate(const std::vector<RailJoint*>* exceptJoint) const {
    return LiveExcept(m_Communicate, exceptJoint);
}

std::vector<RailJoint*> RailJoint::LiveExcept(const std::vector<Ref<RailJoint>>& joints,
                                              const std::vector<RailJoint*>* except) {
    std::vector<RailJoint*> result;
    result.reserve(joints.size());
    for (const Ref<RailJoint>& j : joints)
        if (RailJoint* live = j.get()) result.push_back(live);
    if (except) {
        // Each entry removes one match at most: {A, B, A} without {A} leaves {B, A}.
        for (RailJoint* left : *except) {
            auto it = std::find(result.begin(), result.end(), left);
            if (it != result.end()) result.erase(it);
        }
    }
    return result;
}

}  // namespace ym
