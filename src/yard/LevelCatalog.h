#pragma once

#include <filesystem>
#include <string>

namespace ym {

class SceneManager;

// Registers level scenes with the scene manager. Each scene reads, checks and builds its level when
// it loads, so a bad file fails that load with a clear error instead of breaking the game.
class LevelCatalog {
public:
    // A scene "Level_N" for every file Level_N.json in the folder; returns how many.
    static int RegisterFolder(SceneManager& scenes, const std::filesystem::path& folder);
    static void RegisterFile(SceneManager& scenes, const std::string& sceneName,
                             const std::filesystem::path& file);
    // A level given as text (tests and tools); `source` names it in errors.
    static void RegisterText(SceneManager& scenes, const std::string& sceneName, const std::string& text,
                             const std::string& source);
    static std::filesystem::path DefaultFolder();
};

}  // namespace ym
