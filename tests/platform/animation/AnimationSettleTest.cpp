#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "platform/animation/AnimationState.h"
#include "platform/animation/AnimationSystem.h"

namespace ym {
namespace {

using test::kDt;
using test::RampClip;
using Names = std::vector<std::string>;

// How an ambient state winds down when the scene settles: it plays on to the end of its cycle and
// stops there. The clip is a 1 s ramp of x from 0 to 1, played for `runFrames` of 1/16 s first.
struct SettleCase {
    const char* name;
    WrapMode mode;
    float speed;
    int runFrames;
    int settleFrames;  // Settle frames up to and including the one that comes to rest
    float x;           // the pose at rest
    float time;        // the state's time at rest
};

void PrintTo(const SettleCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimationSettleTest : public test::EngineTest, public ::testing::WithParamInterface<SettleCase> {
protected:
    Animation* Make(std::shared_ptr<AnimationClip> clip) {
        clip->setAmbient(true);
        object = SceneObject::Create("animated");
        events = object->AddComponent<test::EventLog>();
        Animation* a = object->AddComponent<Animation>();
        a->setPlayAutomatically(false);
        a->AddClip(std::move(clip), "Clip");
        return a;
    }
    Activity Advance(AmbientMode mode) { return engine->animation().Advance(kDt, mode); }
    float x() const { return object->localPosition().x; }

    SceneObject* object = nullptr;
    test::EventLog* events = nullptr;
};

TEST_P(AnimationSettleTest, PlaysOnToItsCycleEndAndHoldsThere) {
    const SettleCase& c = GetParam();
    Animation* a = Make(RampClip(c.mode));
    a->Play("Clip");
    AnimationState* state = a->GetState("Clip");
    state->setSpeed(c.speed);
    StepFrames(c.runFrames, kDt);
    int frames = 0;
    Activity activity{false, true};
    while (activity.settling && frames < 100) {
        activity = Advance(AmbientMode::Settle);
        ++frames;
        EXPECT_FALSE(activity.active) << "ambience is not activity";
    }
    EXPECT_EQ(frames, c.settleFrames);
    EXPECT_EQ(x(), c.x);
    EXPECT_EQ(state->time(), c.time);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Advance(AmbientMode::Settle).settling);
    EXPECT_EQ(x(), c.x) << "it stays at rest";
    EXPECT_EQ(state->time(), c.time);
}

INSTANTIATE_TEST_SUITE_P(
    WrapModes, AnimationSettleTest,
    ::testing::Values(
        // Loops rest at their start pose and count their time from there again.
        SettleCase{"LoopToTheNextCycle", WrapMode::Loop, 1.0f, 6, 10, 0.0f, 0.0f},
        SettleCase{"LoopBackwards", WrapMode::Loop, -1.0f, 6, 10, 0.0f, 0.0f},
        SettleCase{"LoopAtItsStartAlready", WrapMode::Loop, 1.0f, 16, 1, 0.0f, 0.0f},
        SettleCase{"PingPongOnItsWayBack", WrapMode::PingPong, 1.0f, 20, 12, 0.0f, 0.0f},
        SettleCase{"PingPongOutAndBack", WrapMode::PingPong, 1.0f, 6, 26, 0.0f, 0.0f},
        // The others rest at the clip's end; a Once state stops there and keeps the pose.
        SettleCase{"ClampForever", WrapMode::ClampForever, 1.0f, 6, 10, 1.0f, 1.0f},
        SettleCase{"ClampForeverPastItsEnd", WrapMode::ClampForever, 1.0f, 20, 1, 1.0f, 1.25f},
        SettleCase{"Once", WrapMode::Once, 1.0f, 6, 10, 1.0f, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimationSettleTest, EventsFireOnceEachAcrossTheRestAndTheWaking) {
    test::RegisterEventLog();
    auto clip = RampClip(WrapMode::Loop);
    clip->AddEvent(0.0f, "Mark", std::string("start"));
    clip->AddEvent(0.5f, "Mark", std::string("half"));
    Animation* a = Make(clip);
    a->Play("Clip");
    StepFrames(4, kDt);  // 0.25 s
    for (int i = 0; i < 100 && Advance(AmbientMode::Settle).settling; ++i) {
    }
    EXPECT_EQ(events->names(), (Names{"start", "half", "start"})) << "the next cycle's start is the rest";
    for (int i = 0; i < 8; ++i) Advance(AmbientMode::Hold);
    StepFrames(16, kDt);  // awake again: one whole cycle from the start pose
    EXPECT_EQ(events->names(), (Names{"start", "half", "start", "half", "start"}));
    EXPECT_EQ(x(), 0.0f);
}

TEST_F(AnimationSettleTest, ClipsThatAreNotAmbientPlayOnAndAreActivity) {
    auto clip = RampClip(WrapMode::Loop);
    Animation* a = Make(clip);
    clip->setAmbient(false);
    a->Play("Clip");
    StepFrames(6, kDt);
    for (AmbientMode mode : {AmbientMode::Settle, AmbientMode::Hold}) {
        const float before = x();
        const Activity activity = Advance(mode);
        EXPECT_TRUE(activity.active);
        EXPECT_FALSE(activity.settling);
        EXPECT_EQ(x(), before + kDt);
    }
}

TEST_F(AnimationSettleTest, AStateThatStandsStillIsAtRestWhereItIs) {
    Animation* a = Make(RampClip(WrapMode::Loop));
    a->Play("Clip");
    StepFrames(6, kDt);
    a->GetState("Clip")->setSpeed(0.0f);
    EXPECT_FALSE(Advance(AmbientMode::Settle).settling);
    EXPECT_EQ(a->GetState("Clip")->time(), 0.375f);
    EXPECT_EQ(x(), 0.375f);
}

TEST_F(AnimationSettleTest, HoldKeepsAnAmbientStateWhereItIs) {
    Animation* a = Make(RampClip(WrapMode::Loop));
    a->Play("Clip");
    StepFrames(6, kDt);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Advance(AmbientMode::Hold).active);
    EXPECT_EQ(a->GetState("Clip")->time(), 0.375f);
    EXPECT_EQ(x(), 0.375f);
}

}  // namespace
}  // namespace ym
