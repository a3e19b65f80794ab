#pragma once

#include <memory>

namespace ym {

class Animation;
class AnimatorController;

// The clips and state machines of the level elements: passengers ("WaveHand", "Walk"), locks
// ("Shake", "Unlock", whose opening moment calls OnUnlockEvent), barriers ("BarrierOpen",
// "BarrierClose", "BarrierShake"), floor buttons (their press) and the bomb's fuse.
class ElementClips {
public:
    static std::shared_ptr<const AnimatorController> Passenger();
    static std::shared_ptr<const AnimatorController> Lock();
    static void AddBarrierClips(Animation& animation);
    static void AddButtonClip(Animation& animation);
    static void AddFuseClip(Animation& animation);
    // Small loops that play by themselves: a coin turning as it flies, a key hovering over its
    // railcar, the bomb clock's hand going round.
    static void AddCoinSpin(Animation& animation);
    static void AddKeyHover(Animation& animation);
    static void AddClockHandClip(Animation& animation);

    // Where the animated parts rest, shared by the builder and the clips.
    static constexpr float kBarrierReach = 0.9f;   // the post stands this far to the side of the track
    static constexpr float kBarrierPivot = 0.85f;  // the height of the boom's pivot
    static constexpr float kButtonUp = 0.17f;      // the plate's height, before and after a press
    static constexpr float kButtonDown = 0.115f;
    static constexpr float kLockHeight = 1.32f;  // the padlock's body over its railcar
    static constexpr float kShackleHeight = 1.64f;
    static constexpr float kKeyHeight = 1.44f;
};

}  // namespace ym
