#pragma once

namespace ym {

// Advances every Animation and Animator on scaled time, applies their values and fires their events.
class AnimationSystem {
public:
    void Advance(float dt);
};

}  // namespace ym
