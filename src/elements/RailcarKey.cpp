/*
 * Pairs a key with its lock and carries it there in flight. Creation settles which lock is meant;
 * after FlyToTheLock each update moves the key a step closer, and on arrival it hands its
 * materials to the lock, triggers the unlocking and destroys its own object.
 */
#include "elements/RailcarKey.h"

#include "elements/RailcarLock.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"

namespace ym {

void RailcarKey::OnCreate() {
    // A lock already set is kept; otherwise the first one found in the key's colour is taken, and
    // without a match m_Lock stays empty.
    if (m_Lock) return;
    for (RailcarLock* lock : FindAll<RailcarLock>()) {
        if (lock->color() == m_Color) {
            m_Lock = lock;
            return;
        }
    }
}

void RailcarKey::OnUpdate() {
    if (m_State != State::Fly) return;
    RailcarLock* lock = m_Lock.get();
    if (!lock) return;
    SceneObject& self = sceneObject();
    // The lock rides on its railcar, so its position is read anew every frame.
    const Vec3 target = lock->sceneObject().position();
    // At 30 units a second a frame of 1/60 s moves the key 0.5 units; MoveTowards stops at the
    // target instead of overshooting.
    self.setPosition(math::MoveTowards(self.position(), target, kSpeed * Time::deltaTime()));
    if (math::Distance(self.position(), target) > math::kSameSpot) return;
    if (MeshRenderer* renderer = m_MeshRenderer.get()) lock->CopyColor(renderer->sharedMaterials());
    lock->Unlock();
    Destroy(&self);
    // Back to Idle, so that a further update returns at once and cannot unlock twice.
    m_State = State::Idle;
}

}  // namespace ym
