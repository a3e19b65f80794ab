#pragma once

#include <vector>

namespace ym {

class Animation;

// Frame step 8: advances every enabled Animation on an active object on scaled time,
// applies their values and fires their events (in creation order).
class AnimationSystem {
public:
    void Advance(float dt);

private:
    std::vector<Animation*> m_Animations;  // reused every frame
};

}  // namespace ym
