#include "boosters/SupportUnlockButton.h"

#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "profile/User.h"

namespace ym {

void SupportUnlockButton::Start() {
    Refresh();
    RefreshInteractable();
}

int32_t SupportUnlockButton::GetQuantity() {
    return User::data().unlock;
}

void SupportUnlockButton::Buy() {
    BuyInto(User::data().unlock);
}

void SupportUnlockButton::RefreshInteractable() {
    if (FindFirst<RailcarKey>()) return;
    if (Button* button = GetComponent<Button>()) button->setInteractable(false);
}

RailcarKey* SupportUnlockButton::KeyToUse() {
    return FindFirst<RailcarKey>();
}

void SupportUnlockButton::Use() {
    RailcarKey* key = KeyToUse();
    if (!key) return;
    SpendOne(User::data().unlock);
    // A lock opened earlier (by the key of another railcar) may be gone already.
    if (RailcarLock* lock = key->railcarLock()) {
        lock->OnUnlockEvent();
        Destroy(&lock->sceneObject());
    }
    Destroy(&key->sceneObject());
    StartRoutine(CoRefreshInteractable());
}

Routine SupportUnlockButton::CoRefreshInteractable() {
    // One frame later the destroyed key is gone.
    co_await NextFrame();
    RefreshInteractable();
}

}  // namespace ym
