#pragma once

namespace ym {

// Ambient clips and particle effects (marked so: steam from a chimney, a bobbing question mark, a
// passenger who breathes or waves now and then) would alone keep every frame new. When for kDelay
// seconds nothing has been touched and nothing but them has played, they rest: they hold where
// they are (what they had in the air too, and an animator's move from one to another waits), so
// the picture stands still and no frames are drawn. The first touch, or anything else that changes
// the picture (a railcar that drives, a counter), wakes them at once.
class AmbientRest {
public:
    static constexpr double kDelay = 2.0;

    // At the end of a frame of `seconds` real time: whether it was active (the player touched
    // something, or a clip or effect that is not ambient played) and whether its picture
    // changed. Decides whether they rest in the next frame.
    void EndFrame(double seconds, bool active, bool pictureChanged);
    bool resting() const { return m_Resting; }

private:
    double m_Quiet = 0.0;  // seconds without activity, or since the loops last woke
    bool m_Resting = false;
};

}  // namespace ym
