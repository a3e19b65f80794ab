#pragma once

namespace ym {

// The level events sent to the analytics service, each with the profile's level, the attempt
// number, and mission type and name "Level".
class LevelAnalytics {
public:
    static constexpr const char* kLevelStart = "level_start";
    static constexpr const char* kLevelComplete = "level_complete";
    static constexpr const char* kLevelFail = "level_fail";
    static constexpr const char* kLevelAbandoned = "level_abandoned";

    static void Report(const char* event);
};

}  // namespace ym
