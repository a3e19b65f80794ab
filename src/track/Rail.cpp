/*
 * Gives a rail its path points, its marker and outline display, and the lookups that tie it to
 * branches and to positions in the scene. Paths are stored as named child groups, one direction
 * being enough: PathGroup finds the group and says whether to read it backwards, and GetPaths and
 * AppendPaths deliver its points in driving order. The closest-rail searches measure from object
 * positions and return nullptr when nothing is near enough. The last three methods serve authoring
 * and create point objects from a mesh or from existing children.
 */
#include "track/Rail.h"

#include <algorithm>
#include <string>

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "track/RailBranch.h"
#include "track/RailJoint.h"

namespace ym {

namespace {
constexpr float kNoRailDistance = 9999.0f;

std::string GroupName(int from, int to) {
    return "P_" + std::to_string(from) + "_" + std::to_string(to);
}

// Looks at immediate children only and takes the first match, so the points inside a group are not
// searched.
SceneObject* DirectChild(const SceneObject& parent, const std::string& name) {
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.GetChild(i)->name() == name) return parent.GetChild(i);
    return nullptr;
}
}  // namespace

void Rail::setState(State state) {
    m_State = state;
    SceneObject* marker = m_Empty.get();
    // The state is already stored by now; a rail without a marker just has nothing to show.
    if (!marker) return;
    switch (state) {
        case State::EMPTY:
            marker->SetActive(true);
            break;
        case State::DEFAULT:
        case State::FILLED:
            marker->SetActive(false);
            break;
    }
}

bool Rail::HasJoint(const RailJoint* joint) const {
    return std::any_of(m_RailJoints.begin(), m_RailJoints.end(),
                       [joint](const Ref<RailJoint>& j) { return j.get() == joint; });
}

std::vector<RailJoint*> Rail::GetJoints(const std::vector<RailJoint*>* exceptJoints) const {
    return RailJoint::LiveExcept(m_RailJoints, exceptJoints);
}

std::vector<SceneObject*> Rail::GetFirstChildTransforms(const SceneObject& t, bool reverse) {
    std::vector<SceneObject*> children;
    children.reserve(static_cast<std::size_t>(t.childCount()));
    for (int i = 0; i < t.childCount(); ++i) children.push_back(t.GetChild(i));
    if (reverse) std::reverse(children.begin(), children.end());
    return children;
}

// The forward group wins when both exist. When neither does, `reverse` is left true, so callers
// check the pointer before they use it.
const SceneObject* Rail::PathGroup(int fromJointIndex, int toJointIndex, bool& reverse) const {
    reverse = false;
    if (SceneObject* group = DirectChild(sceneObject(), GroupName(fromJointIndex, toJointIndex)))
        return group;
    reverse = true;
    return DirectChild(sceneObject(), GroupName(toJointIndex, fromJointIndex));
}

std::optional<std::vector<SceneObject*>> Rail::GetPaths(int fromJointIndex, int toJointIndex) const {
    bool reverse = false;
    const SceneObject* group = PathGroup(fromJointIndex, toJointIndex, reverse);
    // No group gives nullopt, whereas a group without points gives an empty list.
    if (!group) return std::nullopt;
    return GetFirstChildTransforms(*group, reverse);
}

bool Rail::AppendPaths(int fromJointIndex, int toJointIndex, std::vector<Ref<SceneObject>>& out) const {
    bool reverse = false;
    const SceneObject* group = PathGroup(fromJointIndex, toJointIndex, reverse);
    if (!group) return false;
    const int n = group->childCount();
    // Read backwards, a group of 4 yields children 3, 2, 1, 0. Points already in `out` stay in
    // front, which lets a caller chain several rails into one path.
    for (int i = 0; i < n; ++i) out.emplace_back(group->GetChild(reverse ? n - 1 - i : i));
    return true;
}

void Rail::SetOutline(bool outline) {
    if (MeshRenderer* renderer = sceneObject().GetComponentInChildren<MeshRenderer>())
        renderer->sceneObject().setLayer(outline ? Layers::kOutlines : Layers::kDefault);
}

// Walks the rail lists of all branches on each call, as a rail holds no link back to its branch.
RailBranch* Rail::GetBranch() const {
    for (RailBranch* branch : FindAll<RailBranch>()) {
        const auto& rails = branch->rails();
        if (std::any_of(rails.begin(), rails.end(), [this](const Ref<Rail>& r) { return r.get() == this; }))
            return branch;
    }
    return nullptr;
}

Rail* Rail::FindClosestRail(const SceneObject& t) {
    // Every move start asks: the list is kept from call to call so that the lookup allocates nothing.
    static std::vector<Rail*> rails;
    rails.clear();
    FindAll(rails);
    const Vec3 p = t.position();
    Rail* best = nullptr;
    float bestDistance = kNoRailDistance;
    for (Rail* rail : rails) {
        const float d = math::Distance(p, rail->sceneObject().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = rail;
        }
    }
    return best;
}

// A rail that no branch lists is not found here, however near it is. One listed twice does no
// harm, since an equal distance does not replace the best.
Rail* Rail::FindClosestRailInBranches(const SceneObject& t) {
    const Vec3 p = t.position();
    Rail* best = nullptr;
    float bestDistance = kNoRailDistance;
    for (RailBranch* branch : FindAll<RailBranch>()) {
        for (const Ref<Rail>& ref : branch->rails()) {
            Rail* rail = ref.get();
            if (!rail) continue;
            const float d = math::Distance(p, rail->sceneObject().position());
            if (d < bestDistance) {
                bestDistance = d;
                best = rail;
            }
        }
    }
    return best;
}

void Rail::SetupPoints() {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    int k = 0;
    for (const Vec3& v : filter->sharedMesh()->vertices) {
        // The small tolerance keeps vertices that rounding has put just below zero. Skipped
        // vertices do not advance k, so the names run on without gaps.
        if (v.y < -1e-12f) continue;
        SceneObject* point = SceneObject::Create("P_" + std::to_string(k), &sceneObject());
        point->setLocalPosition(v);
        point->setLocalRotation(Quat(1, 0, 0, 0));
        ++k;
    }
}

void Rail::CreateCenterPoints() {
    const int n = sceneObject().childCount();
    if (n < 2) return;
    // Child i is paired with child n/2 + i: six children give 0-3, 1-4 and 2-5, while with five
    // the last is left out. The new points are created without a parent, so they don't shift these
    // indices.
    for (int i = 0; i < n / 2; ++i)
        CreateCenterPoint(i, *sceneObject().GetChild(i), *sceneObject().GetChild(n / 2 + i));
}

void Rail::CreateCenterPoint(int index, const SceneObject& a, const SceneObject& b) {
    SceneObject* point = SceneObject::Create("P_" + std::to_string(index));
    const Vec3 pa = a.position();
    const Vec3 pb = b.position();
    point->setPosition((pa + pb) * 0.5f);
    const Vec3 d = math::Direction(pa, pb);
    // A quarter turn about the vertical axis makes the point face across the line from a to b
    // instead of along it.
    const Vec3 turned = math::Euler(0.0f, 90.0f, 0.0f) * d;
    point->setRotation(math::LookRotation(turned));
}

}  // namespace ym
