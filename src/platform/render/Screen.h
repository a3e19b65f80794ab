#pragma once

namespace ym {

// Size of the view in pixels; the window host keeps it current.
struct ScreenState {
    int width = 720;
    int height = 1600;
};

class Screen {
public:
    static int width();
    static int height();
};

}  // namespace ym
