/*
 * Turns level files and level texts into loadable scenes. RegisterFolder picks files by name and
 * hands each to RegisterFile; RegisterText does the same job for a string. Both register a loader
 * that parses, and builds only when parsing succeeded, with the parser's track layout passed on to
 * the builder. The loaders run later, so they capture path, text and source by value.
 */
#include "yard/LevelCatalog.h"

#include <regex>

#include "levelfile/LevelParser.h"
#include "levelfile/TrackLayout.h"
#include "platform/Engine.h"
#include "platform/scene/SceneManager.h"
#include "yard/LevelBuilder.h"

namespace ym {

std::filesystem::path LevelCatalog::DefaultFolder() {
    return Engine::Current().resources().root() / "levels";
}

int LevelCatalog::RegisterFolder(SceneManager& scenes, const std::filesystem::path& folder) {
    // Must match the whole name, without leading zeros: Level_10.json is taken, Level_07.json and
    // Level_1.json.bak are not.
    static const std::regex kName(R"(Level_([1-9][0-9]*)\.json)");
    int count = 0;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives no entries and a count of 0, not
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !std::regex_match(name, kName)) continue;
        RegisterFile(scenes, entry.path().stem().string(), entry.path());
        ++count;
    }
    return count;
}

void LevelCatalog::RegisterFile(SceneManager& scenes, const std::string& sceneName,
                                const std::filesystem::path& file) {
    scenes.RegisterScene(sceneName, [file](Scene&, std::string& error) {
        TrackLayout track;
        const auto level = LevelParser::ParseFile(file, error, track);
        return level && LevelBuilder::Build(*level, track, file.filename().string(), error);
    });
}

void LevelCatalog::RegisterText(SceneManager& scenes, const std::string& sceneName, const std::string& text,
                                const std::string& source) {
    scenes.RegisterScene(sceneName, [text, source](Scene&, std::string& error) {
        TrackLayout track;
        const auto level = LevelParser::ParseText(text, source, error, track);
        return level && LevelBuilder::Build(*level, track, source, error);
    });
}

}  // namespace ym
