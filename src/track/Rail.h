#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class RailBranch;
class RailJoint;
class SceneObject;

// One rail piece. Its joints sit at its ends; for every pair of joints a railcar may travel between,
// a child "P_{from}_{to}" holds the path points from the first joint to the second.
class Rail : public Component {
public:
    enum class State { DEFAULT = 0, EMPTY = 1, FILLED = 2 };

    // Level data.
    std::vector<Ref<RailJoint>> m_RailJoints;  // a joint's position here is its index
    Ref<SceneObject> m_Empty;                  // empty-slot marker
    Ref<SceneObject> m_RailModel;              // the visible model

    SceneObject* railModel() const { return m_RailModel.get(); }
    const std::vector<Ref<RailJoint>>& railJoints() const { return m_RailJoints; }
    State state() const { return m_State; }
    // Stores the state; EMPTY shows the empty-slot marker, DEFAULT and FILLED hide it.
    void setState(State state);

    // Whether the joint is one of the rail's joints.
    bool HasJoint(const RailJoint* joint) const;
    // A new list of the rail's joints in array order, minus each joint of `exceptJoints` (removed once).
    std::vector<RailJoint*> GetJoints(const std::vector<RailJoint*>* exceptJoints = nullptr) const;
    // The path points for travel from one joint to another, in driving order: the group
    // "P_{from}_{to}" forwards, else "P_{to}_{from}" backwards; nothing when neither exists.
    std::optional<std::vector<SceneObject*>> GetPaths(int fromJointIndex, int toJointIndex) const;
    // The same points appended to `out` (which a caller can reuse); false when there is no group.
    bool AppendPaths(int fromJointIndex, int toJointIndex, std::vector<Ref<SceneObject>>& out) const;
    // Puts the first mesh renderer's object of the rail on the "Outlines" layer, or back on "Default".
    void SetOutline(bool outline);
    // The first branch (in enumeration order) whose rail list holds this rail, or nullptr.
    RailBranch* GetBranch() const;

    // The rail of the level whose root is nearest to t (strictly nearer wins; none 9999 or more away).
    static Rail* FindClosestRail(const SceneObject& t);
    // The same over the rails that the level's branches list.
    static Rail* FindClosestRailInBranches(const SceneObject& t);

    // Authoring command "Setup Points": a point "P_{k}" per mesh vertex on or above the base plane.
    void SetupPoints();
    // Authoring command "Create Center Points": midpoints of the first and second half of the children.
    void CreateCenterPoints();

private:
    static std::vector<SceneObject*> GetFirstChildTransforms(const SceneObject& t, bool reverse = false);
    // The group for travel between the two joints, and whether it is read backwards; none without one.
    const SceneObject* PathGroup(int fromJointIndex, int toJointIndex, bool& reverse) const;
    void CreateCenterPoint(int index, const SceneObject& a, const SceneObject& b);

    State m_State = State::DEFAULT;
};

}  // namespace ym
