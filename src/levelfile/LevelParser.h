#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "levelfile/LevelData.h"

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
};

}  // namespace ym
