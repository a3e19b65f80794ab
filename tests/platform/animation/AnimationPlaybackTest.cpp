/*
 * Checks how an Animation turns clips into a pose over time: starting, stopping, wrap modes,
 * speed, default clips, states driven from outside, and blending. Most tests use a ramp clip on
 * which x equals the clip time, so an expected position can be read as seconds. Play marks a state
 * as running, each step of kDt (1/16 s) advances it and writes the pose, and Sample writes the
 * pose without advancing. A state enabled by hand is applied as well, but its time stays where the
 * caller put it.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/Time.h"

namespace ym {
namespace {

using test::kDt;
using test::RampClip;

// Tests either call Make or assign `object` themselves before using x().
class AnimationPlaybackTest : public test::EngineTest {
protected:
    // An object with an Animation holding `clip` under "Ramp"; nothing plays until asked.
    Animation* Make(std::shared_ptr<const AnimationClip> clip) {
        object = SceneObject::Create("animated");
        Animation* a = object->AddComponent<Animation>();
        // Keeps OnStart from playing anything, so time counts from the test's own Play.
        a->setPlayAutomatically(false);
        a->AddClip(std::move(clip), "Ramp");
        return a;
    }
    float x() const { return object->localPosition().x; }

    SceneObject* object = nullptr;
};

struct WrapCase {
    const char* name;
    WrapMode mode;
    int frames;  // of 1/16 s, on a 1 s ramp from x = 0 to 1
    float x;
    bool playing;
    // Not folded back into the clip: Loop, PingPong and ClampForever run on past the length, while
    // Once returns to 0 when it ends.
    float time;  // the state's time afterwards
};

// Shows a case by its name in failure messages.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes WithParamInterface instead of TestWithParam because the base is already a GoogleTest
// fixture.
class WrapModeTest : public AnimationPlaybackTest, public ::testing::WithParamInterface<WrapCase> {};

// Checks pose, playing flag and time together, because they can disagree on purpose: at the end of
// Once the pose is the last frame while the time is already 0.
TEST_P(WrapModeTest, SamplesAndStopsPerWrapMode) {
    const WrapCase& c = GetParam();
    Animation* a = Make(RampClip(c.mode));
    ASSERT_TRUE(a->Play("Ramp"));
    StepFrames(c.frames, kDt);
    EXPECT_FLOAT_EQ(x(), c.x);
    EXPECT_EQ(a->IsPlaying("Ramp"), c.playing);
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->time(), c.time);
}

// 20 frames are 1.25 s. Loop folds that to 0.25, PingPong mirrors it to 2 - 1.25 = 0.75 and
// ClampForever holds 1. At 36 frames, 2.25 s, PingPong has turned twice and is at 0.25 again. The
// case names become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    AllModes, WrapModeTest,
    ::testing::Values(WrapCase{"OnceMidway", WrapMode::Once, 8, 0.5f, true, 0.5f},
                      // The frame that reaches the end shows the last frame and stops: time back to 0.
                      WrapCase{"OnceAtEnd", WrapMode::Once, 16, 1.0f, false, 0.0f},
                      WrapCase{"OnceAfterEndKeepsPose", WrapMode::Once, 20, 1.0f, false, 0.0f},
                      WrapCase{"DefaultIsOnce", WrapMode::Default, 20, 1.0f, false, 0.0f},
                      WrapCase{"LoopWraps", WrapMode::Loop, 20, 0.25f, true, 1.25f},
                      WrapCase{"LoopAtExactEndShowsStart", WrapMode::Loop, 16, 0.0f, true, 1.0f},
                      WrapCase{"PingPongComesBack", WrapMode::PingPong, 20, 0.75f, true, 1.25f},
                      WrapCase{"PingPongGoesOutAgain", WrapMode::PingPong, 36, 0.25f, true, 2.25f},
                      WrapCase{"ClampForeverHolds", WrapMode::ClampForever, 20, 1.0f, true, 1.25f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimationPlaybackTest, StateWrapModeOverridesTheClips) {
    Animation* a = Make(RampClip(WrapMode::Once));
    AnimationState* s = a->GetState("Ramp");
    // Until it is set on the state, the mode is the clip's.
    EXPECT_EQ(s->wrapMode(), WrapMode::Once);
    s->setWrapMode(WrapMode::Loop);
    a->Play("Ramp");
    StepFrames(20, kDt);
    // 1.25 s folded to 0.25; with the clip's own Once the ramp would have stopped at 1. The
    // override also survives Play.
    EXPECT_FLOAT_EQ(x(), 0.25f);
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(AnimationPlaybackTest, SpeedScalesTimeAndNormalisedTimeFollowsLength) {
    Animation* a = Make(RampClip(WrapMode::Once, 2.0f));
    AnimationState* s = a->GetState("Ramp");
    EXPECT_FLOAT_EQ(s->length(), 2.0f);
    s->setSpeed(2.0f);
    a->Play("Ramp");
    StepFrames(4, kDt);
    // 4 x 1/16 x speed 2 = 0.5 s, which is a quarter of the 2 s length.
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    EXPECT_FLOAT_EQ(s->normalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(x(), 0.5f);

    // Jumping by normalised time moves the pose from there on.
    s->setNormalizedTime(0.75f);
    EXPECT_FLOAT_EQ(s->time(), 1.5f);
    Step(kDt);
    // 0.75 x 2 = 1.5 s, plus one frame of 2 x 1/16 = 0.125.
    EXPECT_FLOAT_EQ(s->time(), 1.625f);
    EXPECT_FLOAT_EQ(x(), 1.625f);
}

TEST_F(AnimationPlaybackTest, AdvancesOnScaledTime) {
    Animation* a = Make(RampClip(WrapMode::Once));
    a->Play("Ramp");
    Time::setTimeScale(0.5f);
    StepFrames(4, kDt);
    // 4 x 1/16 x 0.5 = 0.125; at scale 0 the next four frames add nothing.
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->time(), 0.125f);
    Time::setTimeScale(0.0f);
    StepFrames(4, kDt);
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->time(), 0.125f);
}

TEST_F(AnimationPlaybackTest, PlayRestartsAClipThatIsAlreadyPlaying) {
    Animation* a = Make(RampClip(WrapMode::Once));
    a->Play("Ramp");
    StepFrames(8, kDt);
    ASSERT_FLOAT_EQ(x(), 0.5f);
    EXPECT_TRUE(a->Play("Ramp"));
    // The rewind is immediate, before any frame has run.
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->time(), 0.0f);
    Step(kDt);
    // One frame from 0, not the 0.5625 that carrying on would give.
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->time(), kDt);
    EXPECT_FLOAT_EQ(x(), kDt);
}

TEST_F(AnimationPlaybackTest, PlayStopsTheOtherStates) {
    Animation* a = Make(RampClip(WrapMode::Loop));
    auto up = std::make_shared<AnimationClip>("Up");
    // Moves y only, so that x shows whether Ramp still has any effect.
    up->AddTrack("", "localPosition.y", {{0.0f, 0.0f}, {1.0f, 1.0f}});
    a->AddClip(up, "Up");
    a->Play("Ramp");
    StepFrames(4, kDt);
    a->Play("Up");
    EXPECT_FALSE(a->IsPlaying("Ramp"));
    // The state that Play stops is rewound as well, not paused at 0.25.
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->time(), 0.0f);
    StepFrames(4, kDt);
    EXPECT_FLOAT_EQ(object->localPosition().x, 0.25f);  // left where Ramp stopped
    EXPECT_FLOAT_EQ(object->localPosition().y, 0.25f);
}

TEST_F(AnimationPlaybackTest, PlayOfAnUnknownClipChangesNothing) {
    Animation* a = Make(RampClip(WrapMode::Loop));
    a->Play("Ramp");
    // The failed lookup must come before the stopping of other states, or Ramp would be lost.
    EXPECT_FALSE(a->Play("Missing"));
    EXPECT_FALSE(a->Play());  // no default clip
    EXPECT_TRUE(a->IsPlaying("Ramp"));
}

TEST_F(AnimationPlaybackTest, StopKeepsThePose) {
    Animation* a = Make(RampClip(WrapMode::Loop));
    a->Play("Ramp");
    StepFrames(8, kDt);
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(a->GetState("Ramp")->enabled());
    // Stop rewinds the state but writes no pose: x stays at 0.5 below, although the time is 0.
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->time(), 0.0f);
    StepFrames(4, kDt);
    EXPECT_FLOAT_EQ(x(), 0.5f);

    a->Play("Ramp");
    StepFrames(2, kDt);
    a->Stop("Ramp");
    StepFrames(2, kDt);
    // Two frames from 0 give 0.125; resuming where the first Stop came would have given 0.625.
    EXPECT_FLOAT_EQ(x(), 0.125f);
}

TEST_F(AnimationPlaybackTest, SampleAppliesTheCurrentTimeAtOnce) {
    Animation* a = Make(RampClip(WrapMode::Once));
    a->Play("Ramp");
    a->GetState("Ramp")->setTime(0.75f);
    // Needed because setTime alone does not move the object until the next frame.
    a->Sample();
    EXPECT_FLOAT_EQ(x(), 0.75f);
    // Posed at the first frame and stopped: nothing moves afterwards.
    a->Rewind("Ramp");
    // Has to come before Stop: a disabled state is not applied, so sampling afterwards would leave
    // x at 0.75.
    a->Sample();
    a->Stop();
    StepFrames(3, kDt);
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(AnimationPlaybackTest, DefaultClipPlaysAutomaticallyAtStart) {
    SceneObject* o = SceneObject::Create("auto");
    Animation* a = o->AddComponent<Animation>();
    // With no name given, the clip's own name becomes the state's name, and the clip becomes the
    // default.
    a->setClip(RampClip(WrapMode::Loop, 1.0f, "Spin"));
    EXPECT_EQ(a->clipName(), "Spin");
    EXPECT_TRUE(a->HasClip("Spin"));
    EXPECT_EQ(a->clipCount(), 1);
    Step(kDt);  // starts (OnStart plays) and advances in the same frame
    EXPECT_TRUE(a->IsPlaying("Spin"));
    EXPECT_FLOAT_EQ(o->localPosition().x, kDt);

    SceneObject* o2 = SceneObject::Create("manual");
    Animation* b = o2->AddComponent<Animation>();
    b->setClip(RampClip(WrapMode::Loop), "Idle");
    b->setPlayAutomatically(false);
    // Lets OnStart pass, to show that it plays nothing when automatic play is off.
    StepFrames(2, kDt);
    EXPECT_FALSE(b->isPlaying());
    // Without a name, Play takes the default clip.
    EXPECT_TRUE(b->Play());
    EXPECT_TRUE(b->IsPlaying("Idle"));
}

TEST_F(AnimationPlaybackTest, AClipPlayedBeforeStartIsNotReplacedByTheDefault) {
    SceneObject* o = SceneObject::Create("rail");
    Animation* a = o->AddComponent<Animation>();
    a->setClip(RampClip(WrapMode::Loop), "Idle");
    a->AddClip(RampClip(WrapMode::Once), "Rail Spawn");
    // Called before the first frame, so OnStart comes later and must notice that something is
    // already playing.
    a->Play("Rail Spawn");
    Step(kDt);
    EXPECT_TRUE(a->IsPlaying("Rail Spawn"));
    EXPECT_FALSE(a->IsPlaying("Idle"));
}

TEST_F(AnimationPlaybackTest, DisabledComponentsAndInactiveObjectsDoNotAdvance) {
    Animation* a = Make(RampClip(WrapMode::Loop));
    a->Play("Ramp");
    a->setEnabled(false);
    // The state is still marked as playing here; only its time stands still.
    StepFrames(4, kDt);
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->time(), 0.0f);
    // Switched on again before the object goes off, so that each of the two switches is tested
    // alone.
    a->setEnabled(true);
    object->SetActive(false);
    StepFrames(4, kDt);
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->time(), 0.0f);
    object->SetActive(true);
    StepFrames(4, kDt);
    // Counts only the last four frames, 4 x 1/16, and needs no new Play: the pauses neither ended
    // the playback nor were caught up.
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->time(), 0.25f);
}

TEST_F(AnimationPlaybackTest, ClipsAreAddedReplacedAndRemovedByName) {
    Animation* a = Make(RampClip(WrapMode::Once));
    auto longer = RampClip(WrapMode::Once, 4.0f);
    // The same name replaces the clip instead of adding a second one, and the state takes the new
    // length.
    a->AddClip(longer, "Ramp");
    EXPECT_EQ(a->clipCount(), 1);
    EXPECT_EQ(a->GetClip("Ramp"), longer);
    EXPECT_FLOAT_EQ(a->GetState("Ramp")->length(), 4.0f);
    // Makes it the default too, so the removal below must clear clip() as well as the named entry.
    a->setClip(longer, "Ramp");
    a->RemoveClip("Ramp");
    EXPECT_FALSE(a->HasClip("Ramp"));
    EXPECT_EQ(a->GetState("Ramp"), nullptr);
    EXPECT_EQ(a->clip(), nullptr);
    EXPECT_EQ(a->clipCount(), 0);
    // A null clip is ignored and makes no entry.
    a->AddClip(nullptr, "Nothing");
    EXPECT_EQ(a->clipCount(), 0);
}

// Drives a state from outside, the way real-time playback does: enabled, weight 1 and normalised
// time set in every update, never Play.
class OutsideDriver : public Component {
public:
    // Adds one step per update and writes time, weight and enabled afresh, so a change made
    // elsewhere lasts only until the next update as long as `state` is set.
    void OnUpdate() override {
        if (!state) return;
        normalized += step;
        // The wrap goes to exactly 0 and drops any excess. A wrapAt of 0 or less means the time is
        // never wrapped.
        if (wrapAt > 0.0f && normalized >= wrapAt) normalized = 0.0f;
        state->setWeight(1.0f);
        state->setBlendMode(AnimationBlendMode::Blend);
        state->setNormalizedTime(normalized);
        state->setEnabled(true);
    }
    AnimationState* state = nullptr;
    // The step is added before the first write, so starting from 0 the first sample would be
    // 0.125.
    float normalized = 0.0f;
    float step = 0.125f;
    float wrapAt = 0.0f;
};

TEST_F(AnimationPlaybackTest, AStateEnabledFromOutsideIsAppliedAtTheGivenTimeAndNotAdvanced) {
    Animation* a = Make(RampClip(WrapMode::Once, 2.0f));
    auto* driver = object->AddComponent<OutsideDriver>();
    driver->state = a->GetState("Ramp");
    driver->normalized = -0.125f;  // the first update gives 0
    Step(kDt);                     // the driver starts and sets the time
    EXPECT_FLOAT_EQ(x(), 0.0f);
    StepFrames(3, kDt);
    EXPECT_FLOAT_EQ(driver->state->time(), 0.75f);  // 3 x 0.125 of 2 s: the system added nothing
    EXPECT_FLOAT_EQ(x(), 0.75f);
    // Being enabled is not the same as running: only a state started by Play is moved on by the
    // system.
    EXPECT_FALSE(driver->state->isAdvancing());

    // Disabled from outside: applied no more, the pose stays.
    driver->state = nullptr;
    // The driver must have let go first, or its next update would enable the state again.
    a->GetState("Ramp")->setEnabled(false);
    StepFrames(2, kDt);
    EXPECT_FLOAT_EQ(x(), 0.75f);
}

TEST_F(AnimationPlaybackTest, WeightsBlendAndASingleFullWeightStateSets) {
    object = SceneObject::Create("blend");
    // Gives the blend a value from before the animation that differs from both clips.
    object->setLocalPosition({10, 0, 0});
    Animation* a = object->AddComponent<Animation>();
    a->setPlayAutomatically(false);
    auto at2 = std::make_shared<AnimationClip>("A");
    at2->AddTrack("", "localPosition.x", {{0.0f, 2.0f}});
    auto at6 = std::make_shared<AnimationClip>("B");
    at6->AddTrack("", "localPosition.x", {{0.0f, 6.0f}});
    a->AddClip(at2, "A");
    a->AddClip(at6, "B");
    AnimationState* sa = a->GetState("A");
    AnimationState* sb = a->GetState("B");

    // Enabled by hand, without Play. Its weight is 1 by default, so the clip's 2 replaces the 10
    // completely.
    sa->setEnabled(true);
    a->Sample();
    EXPECT_FLOAT_EQ(x(), 2.0f);

    sb->setEnabled(true);
    sb->setWeight(3.0f);
    a->Sample();
    EXPECT_FLOAT_EQ(x(), 5.0f);  // (2 x 1 + 6 x 3) / 4

    // Less than full weight keeps part of the value from before the animation (10), every frame alike.
    sb->setEnabled(false);
    sa->setWeight(0.25f);
    Step(kDt);
    EXPECT_FLOAT_EQ(x(), 10.0f * 0.75f + 2.0f * 0.25f);
    // A second frame shows that the blend starts from the remembered 10 again; starting from the 8
    // just written would give 6.5.
    Step(kDt);
    EXPECT_FLOAT_EQ(x(), 10.0f * 0.75f + 2.0f * 0.25f);
}

TEST_F(AnimationPlaybackTest, AdditiveStatesAddTheirChangeFromTheFirstFrame) {
    object = SceneObject::Create("additive");
    Animation* a = object->AddComponent<Animation>();
    a->setPlayAutomatically(false);
    auto base = std::make_shared<AnimationClip>("Base");
    base->AddTrack("", "localPosition.x", {{0.0f, 4.0f}});
    auto bob = std::make_shared<AnimationClip>("Bob");
    bob->AddTrack("", "localPosition.x", {{0.0f, 1.0f}, {1.0f, 3.0f}});
    a->AddClip(base, "Base");
    a->AddClip(bob, "Bob");
    AnimationState* sb = a->GetState("Bob");
    sb->setBlendMode(AnimationBlendMode::Additive);
    // Halfway from 1 to 3 is 2. An additive state adds the difference from its first key, 2 - 1 =
    // 1, not the 2 itself.
    sb->setTime(0.5f);
    a->GetState("Base")->setEnabled(true);
    sb->setEnabled(true);
    a->Sample();
    EXPECT_FLOAT_EQ(x(), 5.0f);  // 4 + (2 - 1)

    // On its own it adds to the value before the animation, without piling up frame after frame.
    object->setLocalPosition({7, 0, 0});
    a->GetState("Base")->setEnabled(false);
    Step(kDt);
    // Would give 9 if the first frame's result were taken as the starting value. The state was not
    // started by Play, so its time is still 0.5 and its change still 1.
    Step(kDt);
    EXPECT_FLOAT_EQ(x(), 8.0f);
}

}  // namespace
}  // namespace ym
