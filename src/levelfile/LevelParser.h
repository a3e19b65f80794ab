#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "levelfile/LevelData.h"
#include "levelfile/TrackLayout.h"

namespace ym {

// Reads level files. Every problem is reported as one line naming the file, the field and the
// reason, e.g. `Level_3.json: sidings[1].railcars[2].color: unknown colour "purpel"`; a level that
// parses has passed every check of its own (ids, counts, colours); the track it makes is checked
// by the track validator.
class LevelParser {
public:
    static constexpr int kMaxSidings = 7;
    static constexpr int kMaxRails = 8;

    // `source` names the file in error messages.
    static std::optional<LevelData> ParseText(const std::string& text, const std::string& source,
                                              std::string& error);
    static std::optional<LevelData> ParseFile(const std::filesystem::path& file, std::string& error);

    // The same, and when the level parses `track` is the track its elements' places were found on:
    // TrackLayout::Build of that level, not yet checked by the track validator. A level start builds
    // its scene on it instead of building it again.
    static std::optional<LevelData> ParseText(const std::string& text, const std::string& source,
                                              std::string& error, TrackLayout& track);
    static std::optional<LevelData> ParseFile(const std::filesystem::path& file, std::string& error,
                                              TrackLayout& track);
};

}  // namespace ym
