#pragma once

#include "platform/idle/Activity.h"
#include "platform/idle/AmbientMode.h"

namespace ym {

// Ambient clips and particle effects (marked so: steam from a chimney, a bobbing question mark, a
// passenger who breathes or waves now and then) would alone keep every frame new. Frozen where they
// are they would look like a hung game, so they wind down first:
//  - awake (Run): they play; kDelay seconds without a touch and with nothing but them playing or
//    moving (no other clip, no railcar that code drives: see Engine::NoteActivity) start the
//    settling;
//  - settling (Settle): effects emit no more and their particles live out their lifetime, clips
//    play to the end of their cycle (a loop back at its start pose) and stop there, and an
//    animator's move from one ambient clip to another waits. The picture changes as they do, so
//    only activity wakes the scene now;
//  - resting (Hold): once nothing ambient moves, they stand still, the picture with them, and no
//    frames are drawn. Activity or any other change of the picture (a counter) wakes them, and
//    they go on from where they rest.
class AmbientRest {
public:
    static constexpr double kDelay = 2.0;

    // At the end of a frame of `seconds` real time: what it did (`active`: the player touched
    // something, a clip or effect that is not ambient played, or code said it moved something;
    // `settling`: something ambient is still on its way to rest) and whether its picture changed.
    // Decides the next frame's mode.
    void EndFrame(double seconds, const Activity& activity, bool pictureChanged);
    AmbientMode mode() const { return m_Mode; }
    bool resting() const { return m_Mode == AmbientMode::Hold; }

private:
    double m_Quiet = 0.0;  // seconds without activity while awake
    AmbientMode m_Mode = AmbientMode::Run;
};

}  // namespace ym
