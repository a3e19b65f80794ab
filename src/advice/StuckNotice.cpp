/*
 * Switches a notice and its extra objects on and off together, starting their animations at each
 * fresh showing.
 */
#include "advice/StuckNotice.h"

#include "platform/animation/Animation.h"
#include "platform/core/SceneObject.h"

namespace ym {

void StuckNotice::OnCreate() {
    Hide();
}

void StuckNotice::Show() {
    // StuckWatch may repeat its verdict while the notice is up; returning here keeps the
    // animations from starting over.
    if (shown()) return;
    sceneObject().SetActive(true);
    for (const Ref<SceneObject>& extra : m_Extras) {
        if (!extra) continue;
        extra->SetActive(true);
        if (Animation* animation = extra->GetComponent<Animation>()) animation->Play();
    }
    if (Animation* animation = m_Animation.get()) animation->Play();
}

void StuckNotice::Hide() {
    sceneObject().SetActive(false);
    for (const Ref<SceneObject>& extra : m_Extras)
        if (extra) extra->SetActive(false);
}

bool StuckNotice::shown() const {
    return sceneObject().activeSelf();
}

}  // namespace ym
