#pragma once

#include <vector>

namespace ym {

class Animation;
class Animator;

// Frame step 8: advances every enabled Animation and Animator on an active object on scaled time,
// applies their values and fires their events (in creation order, Animations first). With
// `holdAmbient`, ambient clips keep their time (the scene rests). True when a clip that is not
// ambient played on.
class AnimationSystem {
public:
    bool Advance(float dt, bool holdAmbient = false);

private:
    std::vector<Animation*> m_Animations;  // reused every frame
    std::vector<Animator*> m_Animators;
};

}  // namespace ym
