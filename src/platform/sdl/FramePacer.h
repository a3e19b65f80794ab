#pragma once

namespace ym {

// Keeps the CPU at most a couple of frames ahead of the GPU. A swap throttles the frames on a
// phone's screen, but not every surface does (an offscreen window, a driver without vsync): there
// the commands of frame after frame pile up inside the driver, which grew the game by hundreds of
// megabytes. A fence ends each frame; a new frame first waits for the one kFramesInFlight back.
class FramePacer {
public:
    static constexpr int kFramesInFlight = 2;

    FramePacer() = default;
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Before a frame's first command. Needs the GL context current.
    void BeginFrame();
    // After its last.
    void EndFrame();
    // Frames ended whose work the GPU has not finished yet.
    int unfinishedFrames() const;
    // Drops the fences (the context must still be current).
    void Release();

private:
    void* m_Fences[kFramesInFlight] = {};  // GLsync, oldest at m_Next
    int m_Next = 0;
};

}  // namespace ym
