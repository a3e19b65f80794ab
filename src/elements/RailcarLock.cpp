/*
 * Drives the lock's animator and, once the unlocking animation has played far enough, frees the
 * railcar. Unlock merely sets a trigger; the railcar keeps its lock until the animation event
 * calls OnUnlockEvent. An arriving key calls CopyColor before Unlock, so the key image already
 * matches while the lock opens.
 */
#include "elements/RailcarLock.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Trace.h"
#include "railcar/Railcar.h"

namespace ym {

void RailcarLock::Shake() {
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Shake");
}

void RailcarLock::Unlock() {
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Unlock");
}

void RailcarLock::OnUnlockEvent() {
    Railcar* railcar = m_Railcar.get();
    if (!railcar) return;
    if (Trace::enabled()) Trace::Record("unlock", sceneObject().name(), railcar->sceneObject().name());
    if (Animation* animation = railcar->GetComponent<Animation>()) animation->Play("Railcar unlock effect");
    // This is the step that frees the railcar; until then it still holds the lock.
    railcar->setRailcarLock(nullptr);
}

void RailcarLock::CopyColor(const std::vector<MaterialRef>& materials) {
    if (MeshRenderer* renderer = m_KeyRenderer.get()) renderer->setSharedMaterials(materials);
}

}  // namespace ym
