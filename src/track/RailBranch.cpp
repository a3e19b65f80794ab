// Branch assembly at start, and growth by a straight rail.
#include "track/RailBranch.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "track/Rail.h"
#include "track/Rails.h"

namespace ym {

void RailBranch::OnStart() {
    StartRoutine(CoStart());
}

// The order matters: the railcars must be listed before they can be given their branch, and
// UpdateRailsState needs both lists to tell filled rails from empty ones.
Routine RailBranch::CoStart() {
    // The joint graph exists already (built when the Rails component was created); the branch waits
    // one physics step so that every rail and railcar of the level has its final placement.
    co_await NextPhysicsStep();
    FindRails();
    FindRailcars();
    SetupRailcars();
    SetupLocomotive();
    UpdateRailsState();
}

// Lists the rails anew after a growth but leaves the railcars alone, because FindRailcars adds to
// its list without clearing it and would enter each car twice. m_Growing is dropped last, once the
// new rail can be in the list.
Routine RailBranch::CoFindRails() {
    co_await NextPhysicsStep();
    FindRails();
    UpdateRailsState();
    m_Growing = false;
}

// Tests the object's position alone, so a rail or car that merely reaches into the box does not
// belong to the branch.
bool RailBranch::IsInsideBox(const SceneObject& t, const BoxCollider& box) {
    return box.bounds().Contains(t.position());
}

// Without a head every distance is 0, so the sorts below see all items as equal and their order
// means nothing.
float RailBranch::DistanceToHead(const SceneObject& t) const {
    return m_Head ? math::Distance(t.position(), m_Head->position()) : 0.0f;
}

int RailBranch::SortByDistanceToHead(const Rail& a, const Rail& b) const {
    const float da = DistanceToHead(a.sceneObject());
    const float db = DistanceToHead(b.sceneObject());
    return da < db ? -1 : (da > db ? 1 : 0);
}

int RailBranch::SortCarByDistanceToHead(const Railcar& a, const Railcar& b) const {
    const float da = DistanceToHead(a.sceneObject());
    const float db = DistanceToHead(b.sceneObject());
    return da < db ? -1 : (da > db ? 1 : 0);
}

// Can be run again, as it starts from an empty list. Index 0 ends up nearest to the head, the
// order that the other methods rely on when they match rails to railcars by index.
void RailBranch::FindRails() {
    m_Rails.clear();
    const BoxCollider* box = GetComponent<BoxCollider>();
    if (!box) return;
    for (Rail* rail : FindAll<Rail>())
        if (IsInsideBox(rail->sceneObject(), *box)) m_Rails.emplace_back(rail);
    std::sort(m_Rails.begin(), m_Rails.end(),
              [this](const Ref<Rail>& a, const Ref<Rail>& b) { return SortByDistanceToHead(*a, *b) < 0; });
}

void RailBranch::FindRailcars() {
    const BoxCollider* box = GetComponent<BoxCollider>();
    if (!box) return;
    for (Railcar* railcar : FindAll<Railcar>())
        if (IsInsideBox(railcar->sceneObject(), *box)) m_Railcars.emplace_back(railcar);
    std::sort(m_Railcars.begin(), m_Railcars.end(), [this](const Ref<Railcar>& a, const Ref<Railcar>& b) {
        return SortCarByDistanceToHead(*a, *b) < 0;
    });
}

void RailBranch::SetupRailcars() {
    for (const Ref<Railcar>& railcar : m_Railcars)
        if (railcar) railcar->setRailBranch(this);
}

void RailBranch::SetupLocomotive() {
    if (Locomotive* locomotive = m_Locomotive.get()) locomotive->setRailBranch(this);
}

// Goes by count, not by place: with four rails and three railcars, rails 0 to 2 are FILLED and
// rail 3 is EMPTY.
void RailBranch::UpdateRailsState() {
    for (std::size_t i = 0; i < m_Rails.size(); ++i)
        if (Rail* rail = m_Rails[i].get())
            rail->setState(i < m_Railcars.size() ? Rail::State::FILLED : Rail::State::EMPTY);
}

bool RailBranch::AddStraightRail(int direction) {
    const std::size_t n = m_Rails.size();
    // Four rails are the most a branch can have.
    if (n > 3) return false;
    // A branch without a rail has no place to put the copy: it cannot grow.
    if (n == 0 || !m_Rails.front()) return false;
    // Until the last growth's rail is listed, a second growth would shift only the old rails and
    // lay its copy on top of that one: two rails on one spot make a loop in the joint graph.
    if (m_Growing) return false;

    // Makes room by moving the old rails 2 units along x: towards minus for direction 1, towards
    // plus for -1. Railcar i stands on rail i and is set to that rail's world position after the
    // move, since the two need not share a parent.
    for (std::size_t i = 0; i < n; ++i) {
        Rail* rail = m_Rails[i].get();
        if (!rail) continue;
        Vec3 p = rail->sceneObject().localPosition();
        p.x -= 2.0f * static_cast<float>(direction);
        rail->sceneObject().setLocalPosition(p);
        if (i < m_Railcars.size() && m_Railcars[i])
            m_Railcars[i]->sceneObject().setPosition(rail->sceneObject().position());
    }

    // Placed under the first rail's parent, so the fixed local positions below are in the same
    // space as the shifted rails. A direction other than 1 or -1 would leave the copy where the
    // template puts it.
    SceneObject* copy = Instantiate(m_StraightRailTemplate, m_Rails.front()->sceneObject().parent());
    if (copy) {
        if (direction == -1) {
            copy->setLocalPosition({2.0f, 0.0f, 0.0f});
            copy->setLocalEulerAngles({0.0f, 90.0f, 0.0f});
        } else if (direction == 1) {
            copy->setLocalPosition({-2.0f, 0.0f, 8.0f});
            copy->setLocalEulerAngles({0.0f, -90.0f, 0.0f});
        }
        // The model starts at scale zero, so the new rail does not show at full size before its
        // spawn animation plays.
        if (Rail* rail = copy->GetComponent<Rail>())
            if (SceneObject* model = rail->railModel()) model->setLocalScale(Vec3(0.0f));
        if (Animation* animation = copy->GetComponent<Animation>()) animation->Play("Rail Spawn");
    }

    // The box has to be resized before CoFindRails runs, because FindRails accepts only rails
    // inside it.
    SetSize(static_cast<int>(n) + 1, direction);
    if (Rails* rails = FindFirst<Rails>()) rails->Communicate();
    m_Growing = true;
    StartRoutine(CoFindRails());
    return true;
}

// Fits the branch to its number of rails, at 2 units of box length each. Size 4 with direction 1
// puts the head at x = 4 and the branch at x = -5, scales the area to 2 along z and makes the box
// 8 long; direction -1 would put the branch at x = 5. Values are set outright, not added to, so a
// repeated call changes nothing more.
void RailBranch::SetSize(int size, int direction) {
    const float s = static_cast<float>(size);
    if (SceneObject* head = m_Head.get()) {
        Vec3 p = head->localPosition();
        p.x = s;
        head->setLocalPosition(p);
    }
    Vec3 self = sceneObject().localPosition();
    self.x = -(s + 1.0f) * static_cast<float>(direction);
    sceneObject().setLocalPosition(self);
    if (MeshRenderer* area = m_Area.get()) {
        Vec3 scale = area->sceneObject().localScale();
        scale.z = s * 0.5f;
        area->sceneObject().setLocalScale(scale);
    }
    if (BoxCollider* box = GetComponent<BoxCollider>()) {
        Vec3 size3 = box->size();
        size3.x = s * 2.0f;
        box->setSize(size3);
    }
}

}  // namespace ym
