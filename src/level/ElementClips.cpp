/*
 * Builds keyframed clips, and the controllers that switch between them, for the elements that
 * ElementBuilder assembles. Each controller or clip set is made on first use inside a
 * function-local static and then shared by all the elements that ask for it, so it must not be
 * altered for one element alone. Track paths name child objects from the animated root, with ""
 * for the root itself, and must match the names used by the builder.
 */
#include "level/ElementClips.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace ym {

namespace {

using Interp = Keyframe::Interpolation;
using ClipRef = std::shared_ptr<AnimationClip>;

ClipRef Clip(const char* name, WrapMode wrap = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->setWrapMode(wrap);
    return clip;
}

}  // namespace

// WaveHand and Walk can be entered from any state. The wave plays once and falls back to Idle,
// while Walk loops and has no exit, so a passenger that starts walking stays in it unless WaveHand
// is triggered.
std::shared_ptr<const AnimatorController> ElementClips::Passenger() {
    static const auto controller = [] {
        auto idle = Clip("Passenger idle", WrapMode::Loop);
        idle->AddTrack("Body", "localScale",
                       {{0.0f, Vec3(1.0f)},
                        {0.9f, Vec3(1.03f, 0.97f, 1.03f), Interp::Smooth},
                        {1.8f, Vec3(1.0f), Interp::Smooth}});
        auto wave = Clip("Passenger wave");
        wave->AddTrack("Body/Arm", "localRotation.z",
                       {{0.0f, 0.0f},
                        {0.2f, 150.0f, Interp::Smooth},
                        {0.4f, 120.0f, Interp::Smooth},
                        {0.6f, 150.0f, Interp::Smooth},
                        {0.8f, 120.0f, Interp::Smooth},
                        {1.0f, 150.0f, Interp::Smooth},
                        {1.2f, 0.0f, Interp::Smooth}});
        auto walk = Clip("Passenger walk", WrapMode::Loop);
        walk->AddTrack("Body", "localPosition.y",
                       {{0.0f, 0.0f}, {0.12f, 0.12f, Interp::Smooth}, {0.24f, 0.0f, Interp::Smooth}});
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle", idle, 1.0f, true);
        c->AddState("WaveHand", wave);
        c->AddState("Walk", walk, 1.0f, true);
        c->AddTransition(AnimatorController::kAny, "WaveHand", "WaveHand");
        c->AddTransition(AnimatorController::kAny, "Walk", "Walk");
        c->AddExitTransition("WaveHand", "Idle");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> ElementClips::Lock() {
    static const auto controller = [] {
        auto idle = Clip("Lock idle", WrapMode::Loop);
        idle->AddTrack("", "localRotation.z",
                       {{0.0f, 0.0f}, {1.5f, 3.0f, Interp::Smooth}, {3.0f, 0.0f, Interp::Smooth}});
        auto shake = Clip("Lock shake");
        // The swings die away, 16, -14, 10, -6, and end at 0, so the return to Idle, which also
        // starts at 0, doesn't jump.
        shake->AddTrack(
            "", "localRotation.z",
            {{0.0f, 0.0f}, {0.06f, 16.0f}, {0.14f, -14.0f}, {0.22f, 10.0f}, {0.3f, -6.0f}, {0.4f, 0.0f}});
        // The shackle lifts, the lock opens (the railcar is freed), then it pops away.
        auto unlock = Clip("Lock unlock");
        unlock->AddTrack("Shackle", "localPosition.y", {{0.0f, 0.0f}, {0.25f, 0.18f, Interp::Smooth}});
        // The first key is at 0.3, the same instant as both events: the swell and shrink start
        // once the shackle's 0.25 s move is done.
        unlock->AddTrack(
            "", "localScale",
            {{0.3f, Vec3(1.0f)}, {0.38f, Vec3(1.25f), Interp::Smooth}, {0.6f, Vec3(0.0f), Interp::Smooth}});
        // Turns the lock off at 0.6, when its scale has reached zero. Constant steps keep the flag
        // at 1 until then instead of blending it.
        unlock->AddTrack("", "active", {{0.0f, 1.0f, Interp::Constant}, {0.6f, 0.0f, Interp::Constant}});
        unlock->AddEvent(0.3f, "OnUnlockEvent");
        unlock->AddEvent(0.3f, "PlaySound");
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle", idle, 1.0f, true);
        c->AddState("Shake", shake);
        c->AddState("Unlock", unlock);
        // A shake must not cut an opening short: the opening's event is what frees the railcar.
        c->AddTransition("Idle", "Shake", "Shake");
        // A second trigger during a shake starts the shake again.
        c->AddTransition("Shake", "Shake", "Shake");
        c->AddTransition(AnimatorController::kAny, "Unlock", "Unlock");
        c->AddExitTransition("Shake", "Idle");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

void ElementClips::AddBarrierClips(Animation& animation) {
    static const auto clips = [] {
        auto open = Clip("BarrierOpen");
        open->AddTrack("Arm", "localRotation.z", {{0.0f, 0.0f}, {0.35f, 82.0f, Interp::Smooth}});
        auto close = Clip("BarrierClose");
        close->AddTrack("Arm", "localRotation.z", {{0.0f, 82.0f}, {0.35f, 0.0f, Interp::Smooth}});
        auto shake = Clip("BarrierShake");
        // Shakes about x, while opening and closing turn about z, so a shake doesn't overwrite how
        // far the arm is raised.
        shake->AddTrack(
            "Arm", "localRotation.x",
            {{0.0f, 0.0f}, {0.06f, 12.0f}, {0.14f, -10.0f}, {0.22f, 7.0f}, {0.3f, -4.0f}, {0.4f, 0.0f}});
        return std::vector<ClipRef>{open, close, shake};
    }();
    // Registered under their own names, by which one can be picked; none plays by itself, so the
    // arm stays shut, as built, until asked.
    for (const auto& clip : clips) animation.AddClip(clip, clip->name());
    animation.setPlayAutomatically(false);
}

void ElementClips::AddButtonClip(Animation& animation) {
    static const auto press = [] {
        auto c = Clip("Press");
        c->AddTrack("Plate", "localPosition.y", {{0.0f, 0.1f}, {0.12f, 0.02f, Interp::Smooth}});
        c->AddEvent(0.0f, "PlaySound");
        return c;
    }();
    animation.setClip(press);
    animation.setPlayAutomatically(false);
}

void ElementClips::AddFuseClip(Animation& animation) {
    static const auto flicker = [] {
        auto c = Clip("Fuse", WrapMode::Loop);
        // Starts and ends at scale 1, so the 0.24 s loop has no seam.
        c->AddTrack("", "localScale",
                    {{0.0f, Vec3(1.0f)},
                     {0.08f, Vec3(1.4f), Interp::Smooth},
                     {0.16f, Vec3(0.8f), Interp::Smooth},
                     {0.24f, Vec3(1.0f), Interp::Smooth}});
        return c;
    }();
    animation.setClip(flicker);
    animation.setPlayAutomatically(true);
}

}  // namespace ym
