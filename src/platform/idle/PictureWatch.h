#pragma once

#include <cstdint>

namespace ym {

class FrameScene;
struct ScreenState;

// Tells whether a frame would show anything other than the frame before: a fingerprint of all that
// the renderer draws (cameras, lights, every mesh renderer with its place and materials, particles,
// world labels and every canvas's graphics) compared with the last one. When it is the same, a host
// need present no new frame: a puzzle that stands still costs next to nothing. Reads the frame's
// scene as the engine gathered it for the renderer, and allocates nothing.
class PictureWatch {
public:
    // Takes this frame's fingerprint: true when it differs from the last one (or there was none).
    bool Update(const ScreenState& screen, const FrameScene& scene);
    // The next Update says "changed" whatever it finds.
    void Invalidate() { m_Known = false; }

private:
    static uint64_t Fingerprint(const ScreenState& screen, const FrameScene& scene);

    uint64_t m_Last = 0;
    bool m_Known = false;
};

}  // namespace ym
