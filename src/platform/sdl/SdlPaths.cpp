/*
 * Copies SDL's per-user folder string into a path, then frees the string, which the caller owns.
 */
#include "platform/sdl/SdlPaths.h"

#include <SDL.h>

namespace ym {

std::filesystem::path SdlPaths::UserDataFolder() {
    char* path = SDL_GetPrefPath("Yardmaster", "yardmaster");
    if (!path) return {};
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace ym
