#include "hud/RetryButton.h"

#include "game/Game.h"
#include "game/LevelAnalytics.h"
#include "platform/ui/Button.h"

namespace ym {

void RetryButton::OnCreate() {
    if (Button* button = GetComponent<Button>()) button->onClick.Add<&RetryButton::OnRetryButtonTap>(this);
}

void RetryButton::OnRetryButtonTap() {
    // The abandoned attempt is reported before the attempt number rises.
    LevelAnalytics::Report(LevelAnalytics::kLevelAbandoned);
    Game::Retry();
}

}  // namespace ym
