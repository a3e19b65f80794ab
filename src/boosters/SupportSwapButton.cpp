/*
 * Ties the swap count in the user data to the shared buying and spending steps.
 */
#include "boosters/SupportSwapButton.h"

#include "profile/User.h"

namespace ym {

int32_t SupportSwapButton::GetQuantity() {
    return User::data().swap;
}

void SupportSwapButton::Buy() {
    BuyInto(User::data().swap);
}

void SupportSwapButton::Use() {
    SpendOne(User::data().swap);
}

}  // namespace ym
