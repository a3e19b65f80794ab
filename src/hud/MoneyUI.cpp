/*
 * Copies the profile's coin balance into a label and plays the credit clip; a missing label or
 * animation is skipped.
 */
#include "hud/MoneyUI.h"

#include <string>

#include "platform/animation/Animation.h"
#include "platform/ui/Text.h"
#include "profile/User.h"

namespace ym {

void MoneyUI::Refresh() {
    if (Text* text = m_MoneyText.get()) text->setText(std::to_string(User::data().money));
}

void MoneyUI::PlayAnimation() {
    if (Animation* animation = m_Animation.get()) animation->Play();
}

}  // namespace ym
