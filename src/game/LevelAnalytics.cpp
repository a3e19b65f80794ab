#include "game/LevelAnalytics.h"

#include <string>

#include "game/Game.h"
#include "game/User.h"
#include "platform/Engine.h"
#include "platform/services/Analytics.h"

namespace ym {

void LevelAnalytics::Report(const char* event) {
    AnalyticsEvent e;
    e.name = event;
    e.fields = {{"level", std::to_string(User::data().level)},
                {"attempt", std::to_string(Game::attemptNum)},
                {"missionType", "Level"},
                {"missionName", "Level"}};
    Engine::Current().analytics().Send(e);
}

}  // namespace ym
