#include "boosters/SupportRailButton.h"

#include "game/User.h"

namespace ym {

int32_t SupportRailButton::GetQuantity() { return User::data().rail; }

void SupportRailButton::Buy() { BuyInto(User::data().rail); }

}  // namespace ym
