#include "boosters/SupportUndoButton.h"

#include "game/User.h"
#include "platform/ui/Button.h"
#include "track/RailBranch.h"

namespace ym {

int32_t SupportUndoButton::GetQuantity() { return User::data().undo; }

void SupportUndoButton::Buy() { BuyInto(User::data().undo); }

void SupportUndoButton::Refresh() {
    SupportButton::Refresh();
    if (Button* button = GetComponent<Button>()) button->setInteractable(!RailBranch::railCarHistory.empty());
}

}  // namespace ym
