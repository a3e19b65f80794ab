/*
 * Counts frames until at least 0.2 s have passed since the window opened, then divides: 13 frames
 * in 0.21 s read 62. The frame that opens the first window is not counted, and a clock that steps
 * back opens a new one.
 */
#include "platform/sdl/FpsCounter.h"

#include <cmath>

namespace ym {

bool FpsCounter::Tick(double seconds) {
    if (m_WindowStart < 0.0 || seconds < m_WindowStart) {
        m_WindowStart = seconds;
        m_Frames = 0;
        return false;
    }
    ++m_Frames;
    const double elapsed = seconds - m_WindowStart;
    if (elapsed < kRefreshSeconds) return false;
    const int previous = m_Fps;
    m_Fps = static_cast<int>(std::lround(static_cast<double>(m_Frames) / elapsed));
    m_WindowStart = seconds;
    m_Frames = 0;
    return m_Fps != previous;
}

}  // namespace ym
