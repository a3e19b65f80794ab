#pragma once

#include <memory>
#include <string>

namespace ym {

class Animation;
class AnimationClip;

// The clips of the yard's pieces, made in code once and shared. Their names are the ones the game
// plays: "Railcar idle + moving", the two bumps and their " no effect" variants, "Railcar unlock
// effect", "AreaGreen", "AreaRed", "Rail Spawn" and the locomotive's run.
class YardClips {
public:
    static std::shared_ptr<const AnimationClip> Get(const std::string& name);

    // Fills an animation component with the clips of one kind of piece.
    static void AddRailcarClips(Animation& animation);
    static void AddAreaClips(Animation& animation);
    static void AddRailClips(Animation& animation);
    static void AddLocomotiveClips(Animation& animation);
    // The hidden railcar's question mark bobbing over the roof, playing by itself.
    static void AddQuestionMarkClip(Animation& animation);
    // The tutorial's arrow bouncing over the siding to tap, playing by itself.
    static void AddPointerClip(Animation& animation);

    static constexpr const char* kLocomotiveRun = "Locomotive run";
    // How high the tutorial's arrow floats in front of the siding's open end.
    static constexpr float kPointerHeight = 0.6f;
    // Where the question mark floats over a railcar, and how far it leans back to face the camera.
    static constexpr float kQuestionMarkHeight = 1.48f;
    static constexpr float kQuestionMarkLean = 28.0f;
};

}  // namespace ym
