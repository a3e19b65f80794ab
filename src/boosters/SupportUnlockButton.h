#pragma once

#include "boosters/SupportButton.h"
#include "platform/routine/Routine.h"

namespace ym {

class RailcarKey;

// Opens one lock at once: the lock and its key vanish and the locked railcar is free.
class SupportUnlockButton : public SupportButton {
public:
    // The key whose lock a use opens: the first of the level's.
    static RailcarKey* KeyToUse();

    bool Shows(UserData::Field field) const override { return field == UserData::Field::unlock; }

protected:
    void Start() override;
    int32_t GetQuantity() override;
    void Buy() override;
    void Use() override;
    // Not interactable once the level holds no key; it never turns interactable again by itself.
    void RefreshInteractable();

private:
    Routine CoRefreshInteractable();
};

}  // namespace ym
