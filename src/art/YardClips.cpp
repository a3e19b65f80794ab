/*
 * Builds the yard's animation clips from keyframe tracks and hands them, shared, to Animation
 * components. The first lookup by name builds the whole named set into a map that then stays
 * unchanged for the run; the pointer and question mark clips sit apart in statics of their own and
 * cannot be looked up. The functions that fill a component also settle whether it plays by itself:
 * yes for those two clips, no for the rest.
 */
#include "art/YardClips.h"

#include <map>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"

namespace ym {

namespace {

using Interp = Keyframe::Interpolation;
using ClipRef = std::shared_ptr<AnimationClip>;

// `push` sets both the direction and the strength of the bump. With 0.2 the body reaches z 0.2 at
// 0.08 s, recoils to -0.06 at 0.22 s and is back at 0 by 0.32 s.
ClipRef Bump(const char* name, float push) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->AddTrack(
        "Body", "localPosition.z",
        {{0.0f, 0.0f}, {0.08f, push, Interp::Smooth}, {0.22f, -push * 0.3f, Interp::Smooth}, {0.32f, 0.0f}});
    // The tilt is scaled from the push with the opposite sign, so weak bumps also tilt less: 0.2
    // gives -4.8 and then 1.4, while 0.07 gives -1.68 and then 0.49.
    clip->AddTrack("Body", "localRotation.x",
                   {{0.0f, 0.0f},
                    {0.08f, -push * 24.0f, Interp::Smooth},
                    {0.22f, push * 7.0f, Interp::Smooth},
                    {0.32f, 0.0f}});
    // A stopped selection lift leaves the body where it was: a stop sets it down again.
    clip->AddTrack("Body", "localPosition.y", {{0.0f, 0.0f, Interp::Constant}});
    // The idle clip drives both the body's height and its z rotation, so both need this reset.
    clip->AddTrack("Body", "localRotation.z", {{0.0f, 0.0f, Interp::Constant}});
    return clip;
}

std::map<std::string, ClipRef> MakeAll() {
    std::map<std::string, ClipRef> clips;

    auto idle = std::make_shared<AnimationClip>("Railcar idle + moving");
    idle->setWrapMode(WrapMode::Loop);
    idle->setAmbient(true);
    // Picked up: the railcar hops gently and rocks from side to side.
    idle->AddTrack("Body", "localPosition.y",
                   {{0.0f, 0.0f}, {0.3f, 0.1f, Interp::Smooth}, {0.6f, 0.0f, Interp::Smooth}});
    // The sway peaks at 0.15 s and 0.45 s, either side of the hop's top at 0.3 s. Both tracks
    // start and end at 0 over the same 0.6 s, so the loop closes without a jump.
    idle->AddTrack(
        "Body", "localRotation.z",
        {{0.0f, 0.0f}, {0.15f, 2.0f, Interp::Smooth}, {0.45f, -2.0f, Interp::Smooth}, {0.6f, 0.0f}});
    clips[idle->name()] = idle;

    for (auto [name, push] :
         {std::pair{"Railcar huc ve phia truoc", 0.2f}, std::pair{"Railcar huc ve phia sau", -0.2f},
          std::pair{"Railcar huc ve phia truoc no effect", 0.07f},
          std::pair{"Railcar huc ve phia sau no effect", -0.07f}})
        clips[name] = Bump(name, push);

    // The reveal or unlock: a pop that shows the railcar's colour and drops its chains halfway.
    auto unlock = std::make_shared<AnimationClip>("Railcar unlock effect");
    unlock->AddTrack("Body", "localScale",
                     {{0.0f, Vec3(1.0f)},
                      {0.15f, Vec3(1.18f, 1.25f, 1.18f), Interp::Smooth},
                      {0.4f, Vec3(1.0f), Interp::Smooth}});
    unlock->AddTrack("Chains", "active", {{0.0f, 0.0f, Interp::Constant}});
    // Shares its time with the largest scale key, so the event falls at the top of the pop; move
    // the two together.
    unlock->AddEvent(0.15f, "OnUnlockEvent");
    clips[unlock->name()] = unlock;

    // The siding's frame lights up, holds a moment and fades.
    for (auto [name, color] : {std::pair{"AreaGreen", Vec4(0.32f, 0.95f, 0.42f, 0.9f)},
                               std::pair{"AreaRed", Vec4(1.0f, 0.26f, 0.24f, 0.9f)}}) {
        auto flash = std::make_shared<AnimationClip>(name);
        // Keeps the red, green and blue and drops only the alpha, so the frame fades without
        // darkening. The alpha runs 0, 0.9, 0.72, 0.
        Vec4 clear = color;
        clear.w = 0.0f;
        Vec4 held = color;
        held.w *= 0.8f;
        flash->AddTrack(
            "", "material.color",
            {{0.0f, clear}, {0.06f, color}, {0.3f, held, Interp::Smooth}, {0.6f, clear, Interp::Smooth}});
        clips[name] = flash;
    }

    auto spawn = std::make_shared<AnimationClip>("Rail Spawn");
    // A new rail drops into place as it grows, with a little overshoot.
    spawn->AddTrack(
        "Model", "localScale",
        {{0.0f, Vec3(0.0f)}, {0.25f, Vec3(1.1f), Interp::Smooth}, {0.35f, Vec3(1.0f), Interp::Smooth}});
    // Overshoots at 0.25 s and settles at 0.35 s, the same key times as the scale track above.
    spawn->AddTrack(
        "Model", "localPosition.y",
        {{0.0f, 0.9f, Interp::Smooth}, {0.25f, -0.04f, Interp::Smooth}, {0.35f, 0.0f, Interp::Smooth}});
    clips[spawn->name()] = spawn;

    auto run = std::make_shared<AnimationClip>(YardClips::kLocomotiveRun);
    run->setWrapMode(WrapMode::Loop);
    run->AddTrack("Body", "localPosition.y",
                  {{0.0f, 0.0f}, {0.15f, 0.05f, Interp::Smooth}, {0.3f, 0.0f, Interp::Smooth}});
    clips[run->name()] = run;
    return clips;
}

const std::map<std::string, ClipRef>& All() {
    static const std::map<std::string, ClipRef> clips = MakeAll();
    return clips;
}

// The names must match the keys of MakeAll exactly, since an unknown one makes Get return null and
// that is passed on as it is.
void AddNamed(Animation& animation, std::initializer_list<const char*> names) {
    for (const char* name : names) animation.AddClip(YardClips::Get(name), name);
}

}  // namespace

std::shared_ptr<const AnimationClip> YardClips::Get(const std::string& name) {
    auto it = All().find(name);
    return it == All().end() ? nullptr : it->second;
}

void YardClips::AddRailcarClips(Animation& animation) {
    AddNamed(animation, {"Railcar idle + moving", "Railcar huc ve phia truoc", "Railcar huc ve phia sau",
                         "Railcar huc ve phia truoc no effect", "Railcar huc ve phia sau no effect",
                         "Railcar unlock effect"});
    animation.setPlayAutomatically(false);
}

void YardClips::AddAreaClips(Animation& animation) {
    AddNamed(animation, {"AreaGreen", "AreaRed"});
    animation.setPlayAutomatically(false);
}

void YardClips::AddRailClips(Animation& animation) {
    AddNamed(animation, {"Rail Spawn"});
    animation.setPlayAutomatically(false);
}

void YardClips::AddPointerClip(Animation& animation) {
    static const auto bounce = [] {
        auto c = std::make_shared<AnimationClip>("Pointer bounce");
        c->setWrapMode(WrapMode::Loop);
        c->setAmbient(true);
        // The track holds heights, not offsets, so the resting height is part of the keys: 0.6 up
        // to 1.05 and back.
        const float y = kPointerHeight;
        // A quick push towards the siding it points up at, a slower return.
        c->AddTrack(
            "", "localPosition.y",
            {{0.0f, y, Interp::Smooth}, {0.3f, y + 0.45f, Interp::Smooth}, {0.8f, y, Interp::Smooth}});
        // The squash is over by 0.45 s; the extra key at 0.8 s makes this track as long as the
        // bounce.
        c->AddTrack("", "localScale",
                    {{0.0f, Vec3(1.0f), Interp::Smooth},
                     {0.3f, Vec3(1.08f, 0.92f, 1.0f), Interp::Smooth},
                     {0.45f, Vec3(1.0f), Interp::Smooth},
                     {0.8f, Vec3(1.0f), Interp::Smooth}});
        return std::shared_ptr<const AnimationClip>(c);
    }();
    animation.setClip(bounce);
    animation.setPlayAutomatically(true);
}

void YardClips::AddQuestionMarkClip(Animation& animation) {
    static const auto bob = [] {
        auto c = std::make_shared<AnimationClip>("Question mark bob");
        c->setWrapMode(WrapMode::Loop);
        c->setAmbient(true);
        const float y = kQuestionMarkHeight;
        c->AddTrack("", "localPosition.y",
                    {{0.0f, y, Interp::Smooth}, {0.8f, y + 0.1f, Interp::Smooth}, {1.6f, y, Interp::Smooth}});
        // Turns over the same 1.6 s as the bob, so the mark faces -12 at the bottom and 12 at the
        // top in each round.
        c->AddTrack(
            "", "localRotation.y",
            {{0.0f, -12.0f, Interp::Smooth}, {0.8f, 12.0f, Interp::Smooth}, {1.6f, -12.0f, Interp::Smooth}});
        return std::shared_ptr<const AnimationClip>(c);
    }();
    animation.setClip(bob);
    animation.setPlayAutomatically(true);
}

void YardClips::AddLocomotiveClips(Animation& animation) {
    animation.setClip(Get(kLocomotiveRun));
    animation.setPlayAutomatically(false);
}

}  // namespace ym
