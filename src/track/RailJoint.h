#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Rail;

// A connection point at a rail end. Each joint keeps the list of joints it communicates with: the
// other joints of its own rail, then every other joint on the same spot (rebuilt by Rails::Communicate;
// barriers cut and restore single links).
class RailJoint : public Component {
public:
    // Level data: the rail the joint belongs to (the rail's joint array lists it too).
    Ref<Rail> m_Rail;

    Rail* rail() const { return m_Rail.get(); }
    void setRail(Rail* rail) { m_Rail = rail; }
    // Position of this joint in its rail's joint array; 0 when the rail does not list it.
    int index() const;

    // One direction only; a joint already listed is not added twice.
    void AddCommunicate(RailJoint* joint);
    // One direction only; an absent joint changes nothing.
    void RemoveCommunicate(RailJoint* joint);
    void ClearCommunication() { m_Communicate.clear(); }
    // A new list: this joint's list in order, minus each joint of `exceptJoint` (removed once).
    // Joints that have been destroyed since the last rebuild are left out.
    std::vector<RailJoint*> GetCommunicate(const std::vector<RailJoint*>* exceptJoint = nullptr) const;
    bool Communicates(const RailJoint* joint) const;
    // A new list: the joints of `joints` still alive, in order, minus each joint of `except` (removed
    // once). What GetCommunicate and Rail::GetJoints give.
    static std::vector<RailJoint*> LiveExcept(const std::vector<Ref<RailJoint>>& joints,
                                              const std::vector<RailJoint*>* except);
    std::size_t communicateCount() const { return m_Communicate.size(); }
    RailJoint* GetCommunicateAt(std::size_t i) const { return m_Communicate[i].get(); }

    // The number of the last route search that reached this joint: lets a search tell in constant
    // time whether it has been here before.
    uint64_t searchMark() const { return m_SearchMark; }
    void setSearchMark(uint64_t search) { m_SearchMark = search; }

private:
    std::vector<Ref<RailJoint>> m_Communicate;
    uint64_t m_SearchMark = 0;
};

}  // namespace ym
