#include "platform/animation/AnimationSystem.h"

namespace ym {

// Placeholder until the Animation component lands.
void AnimationSystem::Advance(float) {}

}  // namespace ym
