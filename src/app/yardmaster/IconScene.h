#pragma once

namespace ym {

// The app's icon, drawn by the game itself: a locomotive pulling three railcars of different
// colours along a piece of track across the grass, seen from above at the yard camera's angle and
// framed with room to spare, so that the icon survives being cut to a circle (a maskable icon).
// `yardmaster --icon` shows it; tools/icons.sh writes the page's icons from it.
class IconScene {
public:
    // Builds it into the active scene.
    static void Build();
};

}  // namespace ym
