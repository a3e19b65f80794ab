/*
 * Checks UnscaledAnimation, which moves the clips of an Animation on the same object by real time
 * and reports their end through a callback. Tests start a clip, step fixed frames and compare the
 * object's x with the fraction of the clip that has passed. The end takes two frames: one shows
 * the last pose, the next switches the state off and calls back. Names passed to the callback
 * collect in one vector, so a missing, repeated or outdated callback shows up there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "screens/UnscaledAnimation.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

// A clip of 0.125 s moving x from 0 to 1, played in frames of 1/16 s: two frames to its end, as a
// 0.5 s clip in frames of 0.25 s would be (the engine caps a frame at 0.1 s).
constexpr float kLength = 0.125f;
// Both values are powers of two, so the frame times add up exactly and the end falls on the second
// frame without rounding.
constexpr float kDt = 0.0625f;

// Moves x in a straight line from 0 to the given value: with -1, x is -0.5 after one frame and -1
// after two.
AnimationClipRef MoveClip(const std::string& name, float to, WrapMode wrap = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->AddTrack("", "localPosition.x", {{0.0f, 0.0f}, {kLength, to}});
    clip->setWrapMode(wrap);
    return clip;
}

class UnscaledAnimationTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = SceneObject::Create("Mover");
        // No clip here produces 5, so a changed x shows that a clip has posed the object.
        object->setLocalPosition({5.0f, 0.0f, 0.0f});
        animation = object->AddComponent<Animation>();
        // Otherwise the component could begin a play of its own at start, as the last test shows.
        animation->setPlayAutomatically(false);
        animation->AddClip(MoveClip("Move", 1.0f), "Move");
        animation->AddClip(MoveClip("Back", -1.0f), "Back");
        animation->AddClip(MoveClip("Spin", 1.0f, WrapMode::Loop), "Spin");
        player = object->AddComponent<UnscaledAnimation>();
        Step(kDt);  // started
    }

    void Play(const std::string& clip) {
        player->Play(clip, [this](const std::string& name) { ended.push_back(name); });
    }
    float x() const { return object->localPosition().x; }

    SceneObject* object = nullptr;
    Animation* animation = nullptr;
    UnscaledAnimation* player = nullptr;
    // Clip names in the order their callbacks ran.
    std::vector<std::string> ended;
};

TEST_F(UnscaledAnimationTest, ShowsTheLastFrameWhenTheEndIsReachedAndCallsBackOneFrameLater) {
    Play("Move");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->currentClipName(), "Move");

    Step(kDt);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    Step(kDt);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_FLOAT_EQ(animation->GetState("Move")->normalizedTime(), 1.0f);
    // The state stays enabled for this frame, so the final pose is really applied before the
    // callback can change anything.
    EXPECT_TRUE(animation->GetState("Move")->enabled());
    EXPECT_TRUE(ended.empty());

    Step(kDt);
    EXPECT_EQ(ended, std::vector<std::string>{"Move"});
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(animation->GetState("Move")->enabled());
    // Driven from outside only: the engine never advanced the state on its own.
    EXPECT_FALSE(animation->GetState("Move")->isAdvancing());
    // Extra frames show that the callback runs once and that the object keeps the end pose instead
    // of going back to 5.
    StepFrames(3, kDt);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST_F(UnscaledAnimationTest, SetDurationStretchesTheClipAndIgnoresDurationsOfZeroOrLess) {
    player->SetDuration("Move", 0.0f);
    player->SetDuration("Move", -1.0f);
    // Speed is clip length over duration, so 0 has no valid result and -1 would run the clip
    // backwards; both leave the speed at 1.
    EXPECT_FLOAT_EQ(animation->GetState("Move")->speed(), 1.0f);

    player->SetDuration("Move", 2.0f * kLength);
    // 0.125 / 0.25 = 0.5. Each frame then covers a quarter of the clip, so the end comes on the
    // fourth frame and the callback on the fifth. Play must keep the speed set before it.
    EXPECT_FLOAT_EQ(animation->GetState("Move")->speed(), 0.5f);
    Play("Move");
    Step(kDt);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    StepFrames(3, kDt);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_TRUE(ended.empty());
    Step(kDt);
    EXPECT_EQ(ended, std::vector<std::string>{"Move"});
}

TEST_F(UnscaledAnimationTest, ALoopingClipRestartsAtZeroAndNeverCallsBack) {
    Play("Spin");
    for (int cycle = 0; cycle < 4; ++cycle) {
        Step(kDt);
        EXPECT_FLOAT_EQ(animation->GetState("Spin")->normalizedTime(), 0.5f);
        Step(kDt);
        // The end is reached: it starts again at 0, dropping any time beyond the end.
        EXPECT_FLOAT_EQ(animation->GetState("Spin")->normalizedTime(), 0.0f);
        EXPECT_TRUE(player->isPlaying());
    }
    EXPECT_TRUE(ended.empty());
}

TEST_F(UnscaledAnimationTest, ASecondPlayReplacesTheFirstAndItsCallback) {
    Play("Move");
    Step(kDt);
    player->Play("Back", [this](const std::string& name) { ended.push_back("second " + name); });
    // The first clip no longer blends in.
    EXPECT_FALSE(animation->GetState("Move")->enabled());
    // Back needs two frames to its end and a third for the callback; the fourth would reveal a
    // late callback from Move, which must be dropped.
    StepFrames(4, kDt);
    EXPECT_EQ(ended, std::vector<std::string>{"second Back"});
    EXPECT_FLOAT_EQ(x(), -1.0f);
}

TEST_F(UnscaledAnimationTest, PlaysOnRealTimeWhileTheGameIsPaused) {
    Time::setTimeScale(0.0f);
    // The frames match those at normal speed: half way, the end, then the callback.
    Play("Move");
    Step(kDt);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    Step(kDt);
    Step(kDt);
    EXPECT_EQ(ended, std::vector<std::string>{"Move"});
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST_F(UnscaledAnimationTest, ACallbackCanStartTheNextPlay) {
    // The callback starts a new play while the old one is being ended. The player must not clear
    // its state after the call, or Back would be lost.
    player->Play("Move", [this](const std::string&) { Play("Back"); });
    StepFrames(3, kDt);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->currentClipName(), "Back");
    StepFrames(3, kDt);
    EXPECT_EQ(ended, std::vector<std::string>{"Back"});
    EXPECT_FLOAT_EQ(x(), -1.0f);
}

TEST_F(UnscaledAnimationTest, PauseAtBeginningPosesTheFirstFrameAndStopsEverything) {
    Play("Move");
    Step(kDt);
    player->PauseAtBeginning("Back");
    // The pose is applied by the call itself: x goes from 0.5 to Back's first key, 0, with no
    // frame in between.
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(animation->isPlaying());
    // Move had one frame left plus one for its callback, so four frames prove that it was dropped.
    StepFrames(4, kDt);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_TRUE(ended.empty());
}

TEST_F(UnscaledAnimationTest, AClipTheAnimationLacksEndsInTheNextFrameWithAWarning) {
    Play("Nope");
    EXPECT_EQ(engine->log().lines().back().level, LogSink::Level::Warning);
    EXPECT_TRUE(ended.empty());
    // The callback still comes, so code waiting for the end of a missing clip is not left hanging.
    Step(kDt);
    EXPECT_EQ(ended, std::vector<std::string>{"Nope"});
    EXPECT_FLOAT_EQ(player->GetLength("Nope"), 0.0f);
    EXPECT_FLOAT_EQ(player->GetLength("Move"), kLength);
}

TEST_F(UnscaledAnimationTest, AnAutomaticallyPlayingObjectPlaysItsDefaultClipOnRealTime) {
    Time::setTimeScale(0.0f);
    SceneObject* automatic = SceneObject::Create("Auto");
    Animation* a = automatic->AddComponent<Animation>();
    // Sets the default clip, which is what an automatic play uses.
    a->setClip(MoveClip("Move", 1.0f), "Move");
    UnscaledAnimation* u = automatic->AddComponent<UnscaledAnimation>();
    // It starts, and updates in the same frame: the engine's own play is replaced by the real-time one.
    Step(kDt);
    EXPECT_TRUE(u->isPlaying());
    EXPECT_EQ(u->currentClipName(), "Move");
    // If the engine advanced the state as well, time would count twice whenever the game is not
    // paused.
    EXPECT_FALSE(a->GetState("Move")->isAdvancing());
    EXPECT_FLOAT_EQ(automatic->localPosition().x, 0.5f);
    Step(kDt);
    EXPECT_FLOAT_EQ(automatic->localPosition().x, 1.0f);
}

}  // namespace
}  // namespace ym
