/*
 * Writes the profile's level number into the caption, doing nothing without a label.
 */
#include "hud/LevelUI.h"

#include <string>

#include "platform/ui/Text.h"
#include "profile/User.h"

namespace ym {

void LevelUI::OnStart() {
    if (Text* text = m_LevelText.get()) text->setText("Level " + std::to_string(User::data().level));
}

}  // namespace ym
