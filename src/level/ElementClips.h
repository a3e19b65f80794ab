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
};

}  // namespace ym
