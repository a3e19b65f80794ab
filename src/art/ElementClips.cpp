/*
 * Defines how passengers, locks, barriers, buttons and small loose parts move. Each method builds
 * its clips or controller once, in a function-local static on the first call, and all later
 * callers share them, so nothing specific to one object may go in. Passenger and Lock return a
 * state machine; the other methods fit clips to the Animation they are given and say whether it
 * plays by itself. Tracks find their targets by child path ("Body/Arm", "Plate", or "" for the
 * animated object), so those names must match the built hierarchy.
 */
#include "art/ElementClips.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace ym {

namespace {

using Interp = Keyframe::Interpolation;
using ClipRef = std::shared_ptr<AnimationClip>;

// A fresh clip that plays once unless told otherwise. It is still mutable here so that the callers
// can add tracks before sharing it.
ClipRef Clip(const char* name, WrapMode wrap = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->setWrapMode(wrap);
    return clip;
}

}  // namespace

std::shared_ptr<const AnimatorController> ElementClips::Passenger() {
    static const auto controller = [] {
        // Breathing: the body gets a little wider as it gets lower, and ends at its starting scale
        // so that the loop has no jump.
        auto idle = Clip("Passenger idle", WrapMode::Loop);
        idle->setAmbient(true);
        idle->AddTrack("Body", "localScale",
                       {{0.0f, Vec3(1.0f)},
                        {0.9f, Vec3(1.03f, 0.97f, 1.03f), Interp::Smooth},
                        {1.8f, Vec3(1.0f), Interp::Smooth}});
        auto wave = Clip("Passenger wave");
        // Waiting passengers wave now and then: ambience too, which holds while the yard rests.
        wave->setAmbient(true);
        wave->AddTrack("Body/Arm", "localRotation.z",
                       {{0.0f, 0.0f},
                        {0.2f, 155.0f, Interp::Smooth},
                        {0.4f, 120.0f, Interp::Smooth},
                        {0.6f, 155.0f, Interp::Smooth},
                        {0.8f, 120.0f, Interp::Smooth},
                        {1.0f, 155.0f, Interp::Smooth},
                        {1.2f, 0.0f, Interp::Smooth}});
        // A little hop on the spot while waving, so that the waving one stands out in a crowd.
        wave->AddTrack("Body", "localPosition.y",
                       {{0.0f, 0.0f},
                        {0.15f, 0.08f, Interp::Smooth},
                        {0.3f, 0.0f, Interp::Smooth},
                        {0.9f, 0.0f},
                        {1.05f, 0.08f, Interp::Smooth},
                        {1.2f, 0.0f, Interp::Smooth}});
        auto walk = Clip("Passenger walk", WrapMode::Loop);
        walk->AddTrack("Body", "localPosition.y",
                       {{0.0f, 0.0f}, {0.12f, 0.12f, Interp::Smooth}, {0.24f, 0.0f, Interp::Smooth}});
        // Sway and arm swing both turn at 0.24 s and are back at their first value at 0.48 s, so
        // the steps join up when the clip loops.
        walk->AddTrack(
            "Body", "localRotation.z",
            {{0.0f, -6.0f, Interp::Smooth}, {0.24f, 6.0f, Interp::Smooth}, {0.48f, -6.0f, Interp::Smooth}});
        walk->AddTrack("Body/Arm", "localRotation.x",
                       {{0.0f, -35.0f, Interp::Smooth},
                        {0.24f, 35.0f, Interp::Smooth},
                        {0.48f, -35.0f, Interp::Smooth}});
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle", idle, 1.0f, true);
        c->AddState("WaveHand", wave);
        c->AddState("Walk", walk, 1.0f, true);
        // A wave or a walk can start from any state. The wave falls back to Idle by its exit
        // transition; Walk has none, so it goes on until another transition takes over.
        c->AddTransition(AnimatorController::kAny, "WaveHand", "WaveHand");
        c->AddTransition(AnimatorController::kAny, "Walk", "Walk");
        c->AddExitTransition("WaveHand", "Idle");
        // Handed out as const, since one controller serves all passengers.
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> ElementClips::Lock() {
    static const auto controller = [] {
        auto idle = Clip("Lock idle", WrapMode::Loop);
        idle->setAmbient(true);
        idle->AddTrack("", "localRotation.z",
                       {{0.0f, 0.0f}, {1.5f, 3.0f, Interp::Smooth}, {3.0f, 0.0f, Interp::Smooth}});
        // The lock rattles on its railcar: a jolt sideways with a twist.
        auto shake = Clip("Lock shake");
        // Position and twist share their key times and take opposite signs, dying away to zero at
        // 0.34 s, so the lock ends where it rested.
        shake->AddTrack(
            "", "localPosition.x",
            {{0.0f, 0.0f}, {0.05f, 0.1f}, {0.12f, -0.09f}, {0.19f, 0.07f}, {0.26f, -0.04f}, {0.34f, 0.0f}});
        shake->AddTrack(
            "", "localRotation.z",
            {{0.0f, 0.0f}, {0.05f, -7.0f}, {0.12f, 6.0f}, {0.19f, -4.0f}, {0.26f, 2.0f}, {0.34f, 0.0f}});
        // The shackle lifts, the lock opens (the railcar is freed), then it pops up and away.
        auto unlock = Clip("Lock unlock");
        // The shackle rises by 0.2 from its resting height. These keys are absolute local heights,
        // so they must start from the same kShackleHeight that places the part.
        unlock->AddTrack("Shackle", "localPosition.y",
                         {{0.0f, kShackleHeight}, {0.22f, kShackleHeight + 0.2f, Interp::Smooth}});
        unlock->AddTrack("Shackle", "localRotation.y", {{0.1f, 0.0f}, {0.28f, 70.0f, Interp::Smooth}});
        unlock->AddTrack(
            "", "localScale",
            {{0.3f, Vec3(1.0f)}, {0.4f, Vec3(1.3f), Interp::Smooth}, {0.62f, Vec3(0.0f), Interp::Smooth}});
        unlock->AddTrack("", "localPosition.y", {{0.3f, 0.0f}, {0.62f, 0.7f, Interp::Smooth}});
        unlock->AddTrack("", "active", {{0.0f, 1.0f, Interp::Constant}, {0.62f, 0.0f, Interp::Constant}});
        // 0.3 s is the hinge of the clip: the shackle has finished turning at 0.28 and the lock
        // starts to swell and rise. The events come well before the object is switched off at
        // 0.62.
        unlock->AddEvent(0.3f, "OnUnlockEvent");
        unlock->AddEvent(0.3f, "PlaySound");
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle", idle, 1.0f, true);
        c->AddState("Shake", shake);
        c->AddState("Unlock", unlock);
        // A shake must not cut an opening short: the opening's event is what frees the railcar.
        c->AddTransition("Idle", "Shake", "Shake");
        c->AddTransition("Shake", "Shake", "Shake");
        // Opening may interrupt anything, a shake included. Unlock has no exit transition, so the
        // lock does not go back to Idle after it has vanished.
        c->AddTransition(AnimatorController::kAny, "Unlock", "Unlock");
        c->AddExitTransition("Shake", "Idle");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

void ElementClips::AddBarrierClips(Animation& animation) {
    static const auto clips = [] {
        auto open = Clip("BarrierOpen");
        // Up with a little overshoot, down with a bounce on its rest.
        open->AddTrack("Arm", "localRotation.z",
                       {{0.0f, 0.0f},
                        {0.35f, 86.0f, Interp::Smooth},
                        {0.45f, 80.0f, Interp::Smooth},
                        {0.55f, 82.0f, Interp::Smooth}});
        auto close = Clip("BarrierClose");
        close->AddTrack(
            "Arm", "localRotation.z",
            {{0.0f, 82.0f}, {0.32f, 0.0f}, {0.4f, 5.0f, Interp::Smooth}, {0.5f, 0.0f, Interp::Smooth}});
        // Bumped while closed: the boom jumps and rattles back down.
        auto shake = Clip("BarrierShake");
        // Starts and ends at 0, the closed angle, so this clip suits a closed barrier only. The x
        // track adds a sideways wobble on the same beats.
        shake->AddTrack(
            "Arm", "localRotation.z",
            {{0.0f, 0.0f}, {0.06f, 10.0f}, {0.14f, -1.5f}, {0.22f, 6.0f}, {0.3f, -0.5f}, {0.4f, 0.0f}});
        shake->AddTrack(
            "Arm", "localRotation.x",
            {{0.0f, 0.0f}, {0.06f, 8.0f}, {0.14f, -7.0f}, {0.22f, 5.0f}, {0.3f, -3.0f}, {0.4f, 0.0f}});
        return std::vector<ClipRef>{open, close, shake};
    }();
    // Each clip is registered under its own name, which is what a caller plays it by. Nothing
    // plays until asked.
    for (const auto& clip : clips) animation.AddClip(clip, clip->name());
    animation.setPlayAutomatically(false);
}

void ElementClips::AddButtonClip(Animation& animation) {
    static const auto press = [] {
        auto c = Clip("Press");
        // From 0.17 to 0.115 in a tenth of a second. No key raises the plate again.
        c->AddTrack("Plate", "localPosition.y", {{0.0f, kButtonUp}, {0.1f, kButtonDown, Interp::Smooth}});
        // The whole button gives under the wheels and settles.
        c->AddTrack("", "localScale",
                    {{0.0f, Vec3(1.0f)},
                     {0.08f, Vec3(1.12f, 0.9f, 1.12f), Interp::Smooth},
                     {0.25f, Vec3(1.0f), Interp::Smooth}});
        // At time zero, so the click comes with the first touch of the wheels.
        c->AddEvent(0.0f, "PlaySound");
        return c;
    }();
    animation.setClip(press);
    animation.setPlayAutomatically(false);
}

void ElementClips::AddFuseClip(Animation& animation) {
    static const auto flicker = [] {
        auto c = Clip("Fuse", WrapMode::Loop);
        c->setAmbient(true);
        // A pulse of 0.24 s that ends at the scale it began with, so it repeats without a seam.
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

void ElementClips::AddCoinSpin(Animation& animation) {
    static const auto spin = [] {
        auto c = Clip("Coin spin", WrapMode::Loop);
        // 0 and 360 degrees are the same pose, so the loop is seamless at one turn in 0.7 s. The
        // clip isn't marked ambient, unlike the fuse, key and clock loops.
        c->AddTrack("", "localRotation.y", {{0.0f, 0.0f}, {0.7f, 360.0f}});
        return c;
    }();
    animation.setClip(spin);
    animation.setPlayAutomatically(true);
}

void ElementClips::AddKeyHover(Animation& animation) {
    static const auto hover = [] {
        auto c = Clip("Key hover", WrapMode::Loop);
        c->setAmbient(true);
        // The track sets the local height outright, between 1.44 and 1.54, so it replaces whatever
        // height the key was placed at. Raise or lower the key through kKeyHeight.
        c->AddTrack("", "localPosition.y",
                    {{0.0f, kKeyHeight, Interp::Smooth},
                     {0.9f, kKeyHeight + 0.1f, Interp::Smooth},
                     {1.8f, kKeyHeight, Interp::Smooth}});
        // Swings 30 degrees either way instead of going round, so the key's face with its symbol
        // stays towards the front.
        c->AddTrack(
            "", "localRotation.y",
            {{0.0f, -30.0f, Interp::Smooth}, {0.9f, 30.0f, Interp::Smooth}, {1.8f, -30.0f, Interp::Smooth}});
        return c;
    }();
    animation.setClip(hover);
    animation.setPlayAutomatically(true);
}

void ElementClips::AddClockHandClip(Animation& animation) {
    static const auto tick = [] {
        auto c = Clip("Clock hand", WrapMode::Loop);
        c->setAmbient(true);
        // Sixteen ticks a turn, one every eighth of a second.
        std::vector<Keyframe> keys;
        // Constant keys make the hand jump and wait: key 3 sets -67.5 degrees at 0.375 s. The loop
        // includes 16, since that key (-360 degrees at 2 s) closes the turn and gives the step
        // before it its full eighth of a second.
        for (int i = 0; i <= 16; ++i)
            keys.emplace_back(0.125f * static_cast<float>(i), -22.5f * static_cast<float>(i),
                              Interp::Constant);
        c->AddTrack("", "localRotation.z", std::move(keys));
        return c;
    }();
    animation.setClip(tick);
    animation.setPlayAutomatically(true);
}

}  // namespace ym
