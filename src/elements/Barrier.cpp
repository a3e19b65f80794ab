/*
 * Gates the way between two rails by linking and unlinking the pair of joints that meet there. The
 * pair comes from level data or is gathered at start around the cross point, and since the barrier
 * begins closed, start ends by cutting the link. Opening and closing then change state, clip and
 * link together, while a shake touches only the animation.
 */
#include "elements/Barrier.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Log.h"
#include "railcar/Railcar.h"
#include "track/RailJoint.h"

namespace ym {

void Barrier::OnStart() {
    if (m_RailJoints.size() <= 1 && m_CrossPoint) {
        const Vec3 cross = m_CrossPoint->position();
        for (RailJoint* joint : FindAll<RailJoint>())
            if (math::Distance(joint->sceneObject().position(), cross) < math::kSameSpot)
                m_RailJoints.emplace_back(joint);
    }
    DiscommunicateJoints();
}

void Barrier::OnTriggerEnter(BoxCollider& other) {
    const Railcar* railcar = other.GetComponent<Railcar>();
    if (railcar && railcar->isFirstCar()) Log::Info(railcar->sceneObject().name());
}

void Barrier::PlayClip(const char* name) {
    if (Animation* animation = m_Animation.get()) animation->Play(name);
}

void Barrier::Open() {
    // A barrier that is already open neither replays its clip nor links its joints again.
    if (m_State != State::Close) return;
    m_State = State::Open;
    PlayClip("BarrierOpen");
    CommunicateJoints();
}

void Barrier::Close() {
    if (m_State != State::Open) return;
    m_State = State::Close;
    PlayClip("BarrierClose");
    DiscommunicateJoints();
}

void Barrier::Shake() {
    PlayClip("BarrierShake");
}

// The link is made from both sides and has to be cut from both sides too.
void Barrier::CommunicateJoints() {
    if (m_RailJoints.size() != 2) return;
    RailJoint* a = m_RailJoints[0].get();
    RailJoint* b = m_RailJoints[1].get();
    if (!a || !b) return;
    a->AddCommunicate(b);
    b->AddCommunicate(a);
}

void Barrier::DiscommunicateJoints() {
    if (m_RailJoints.size() != 2) return;
    RailJoint* a = m_RailJoints[0].get();
    RailJoint* b = m_RailJoints[1].get();
    if (!a || !b) return;
    a->RemoveCommunicate(b);
    b->RemoveCommunicate(a);
}

void Barrier::RevertJointCommunication() {
    if (m_State == State::Close) DiscommunicateJoints();
}

// A null joint is refused first, because an empty reference in the list would otherwise compare
// equal to it.
bool Barrier::ContainJoint(const RailJoint* joint) const {
    return joint && std::any_of(m_RailJoints.begin(), m_RailJoints.end(),
                                [joint](const Ref<RailJoint>& j) { return j.get() == joint; });
}

}  // namespace ym
