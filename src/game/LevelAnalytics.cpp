/*
 * Builds one analytics event from the current profile and attempt number and sends it. Both are
 * read at the call, so callers report before they change either.
 */
#include "game/LevelAnalytics.h"

#include <cstdint>
#include <string>

#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/services/Analytics.h"
#include "profile/User.h"

namespace ym {

void LevelAnalytics::Report(const char* event) {
    AnalyticsEvent e;
    e.name = event;
    e.fields = {{"level", int64_t{User::data().level}},
                {"attempt", int64_t{Game::attemptNum()}},
                {"missionType", std::string("Level")},
                {"missionName", std::string("Level")}};
    Engine::Current().analytics().Send(e);
}

}  // namespace ym
