#pragma once

#include <filesystem>

namespace ym {

// Where the game keeps the player's data: SDL's per-user folder for this application.
class SdlPaths {
public:
    // The folder, created when missing; empty when the platform offers none.
    static std::filesystem::path UserDataFolder();
};

}  // namespace ym
