#include "screens/ScreenController.h"

#include "platform/core/SceneObject.h"
#include "screens/ScreenManager.h"
#include "screens/UnscaledAnimation.h"

namespace ym {

void ScreenController::OnDestroy() {
    if (Component* s = m_Screen.get()) ScreenManager::RemoveScreen(s);

    SceneObject* shield = m_Shield.get();
    // A shield that goes down with the whole canvas has nothing left to show.
    if (!shield || shield->isDestroying()) return;
    UnscaledAnimation* player = shield->GetComponent<UnscaledAnimation>();
    if (!player) {
        Destroy(shield);
        return;
    }
    const Ref<SceneObject> doomed(shield);
    player->Play(ScreenManager::kShieldHide, [doomed](const std::string&) { Destroy(doomed.get()); });
}

}  // namespace ym
