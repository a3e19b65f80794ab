#include "platform/animation/AnimationSystem.h"

#include "platform/animation/AnimationClip.h"

namespace ym {

// Placeholder until the animation module lands.
void AnimationSystem::Advance(float) {}

std::shared_ptr<const AnimationClip> AnimationClip::LoadFile(const std::filesystem::path&, std::string& error) {
    error = "animation clips are not supported yet";
    return nullptr;
}

}  // namespace ym
