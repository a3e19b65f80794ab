#include "hud/RetryButton.h"

#include "game/Game.h"
#include "game/LevelAnalytics.h"
#include "platform/core/Find.h"
#include "platform/ui/Button.h"

namespace ym {

void RetryButton::OnCreate() {
    if (Button* button = GetComponent<Button>()) button->onClick.Add<&RetryButton::OnRetryButtonTap>(this);
}

void RetryButton::OnRetryButtonTap() {
    // A won or lost level loads its next scene by itself; a retry now would load a second one (and a
    // win would be thrown away).
    if (const Game* game = FindFirst<Game>(); game && game->state != Game::State::Play) return;
    // The abandoned attempt is reported before the attempt number rises.
    LevelAnalytics::Report(LevelAnalytics::kLevelAbandoned);
    Game::Retry();
}

}  // namespace ym
