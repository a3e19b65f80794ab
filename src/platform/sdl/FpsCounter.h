#pragma once

namespace ym {

// Frames per second over short windows of real time, for an on-screen readout that stays readable
// (a number that changed every frame could not be read).
class FpsCounter {
public:
    static constexpr double kRefreshSeconds = 0.2;

    // Counts a frame shown at `seconds` on a steady clock. True when the readout changed its value.
    bool Tick(double seconds);
    // The rate over the last full window, rounded; 0 until one has passed.
    int fps() const { return m_Fps; }

private:
    double m_WindowStart = -1.0;
    int m_Frames = 0;
    int m_Fps = 0;
};

}  // namespace ym
