/*
 * Logs a failed level load, replaces the open screens with an error message, and restarts the game
 * when the player taps to try again.
 */
#include "hud/LoadErrorScreen.h"

#include "game/Game.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"
#include "screens/ScreenManager.h"

namespace ym {

void LoadErrorScreen::Show(const std::string& sceneName, const std::string& error) {
    Log::Error("the level \"" + sceneName + "\" could not be loaded: " + error);
    // One error screen at a time.
    ScreenManager::DestroyAll();
    if (LoadErrorScreen* screen = ScreenManager::Add<LoadErrorScreen>(kName, "FadeShow", "FadeHide"))
        if (Text* text = screen->m_Message.get())
            text->setText("This level could not be loaded.\n" + sceneName + ": " + error);
}

void LoadErrorScreen::OnTryAgainTap() {
    // The screen goes first, and no member is used after this call, since it may destroy this
    // object.
    ScreenManager::Destroy();
    Game::StartGame();
}

}  // namespace ym
