#include "boosters/SupportUnlockButton.h"

#include "game/User.h"

namespace ym {

int32_t SupportUnlockButton::GetQuantity() { return User::data().unlock; }

void SupportUnlockButton::Buy() { BuyInto(User::data().unlock); }

}  // namespace ym
