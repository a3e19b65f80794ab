#pragma once

#include <vector>

#include "platform/scene/Prefab.h"
#include "profile/GiftType.h"

namespace ym {

class Canvas;

// Builds a level's HUD: its UI camera (marked UICamera, which the coins aim with), the canvas, the
// coin counter, the level caption, the retry button, the gift button and the four booster buttons.
class HudBuilder {
public:
    struct Options {
        bool gift = true;
        bool boosters = true;
        // The extra-rail booster's pieces, for direction 1 and -1: the yard's builders make them.
        std::vector<PrefabRef> railPieces;
    };
    static Canvas* Build(const Options& options);

    static constexpr const char* kGiftScreenPath = "Screens/Gift";
    static constexpr const char* kLoadErrorScreenPath = "Screens/LoadError";
    static constexpr const char* kSettingsScreenPath = "Screens/Settings";
    static PrefabRef SettingsScreen();
    // The screen shown when a level cannot be loaded.
    static PrefabRef LoadErrorScreen();
    // The gift screen template: the Gift component at its root, the icon container, the claim button.
    static PrefabRef GiftScreen();
    // The reward icon of one kind (its GiftItem's type equals its index in the screen's templates).
    static PrefabRef GiftItemTemplate(GiftType type);
};

}  // namespace ym
