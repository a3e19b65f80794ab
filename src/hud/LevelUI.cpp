#include "hud/LevelUI.h"

#include <string>

#include "game/User.h"
#include "platform/ui/Text.h"

namespace ym {

void LevelUI::OnStart() {
    if (Text* text = m_LevelText.get()) text->setText("Level " + std::to_string(User::data().level));
}

}  // namespace ym
