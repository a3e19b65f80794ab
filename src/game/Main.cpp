/*
 * Loads the scene of the profile's level once this component starts.
 */
#include "game/Main.h"

#include "game/Game.h"

namespace ym {

void Main::OnStart() {
    Game::StartGame();
}

}  // namespace ym
