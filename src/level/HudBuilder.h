#pragma once

namespace ym {

class Canvas;

// Builds a level's HUD: its UI camera (marked UICamera, which the coins aim with), the canvas, the
// coin counter, the level caption, the retry button, the gift button and the four booster buttons.
class HudBuilder {
public:
    static Canvas* Build();
};

}  // namespace ym
