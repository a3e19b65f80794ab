#include "platform/idle/AmbientRest.h"

#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr Activity kQuiet{};
constexpr Activity kWindingDown{false, true};
constexpr Activity kActive{true, false};

TEST(AmbientRestTest, SettlesAfterTheDelayThenRestsOnceNothingAmbientMoves) {
    AmbientRest rest;
    // The loops keep the picture changing: only the quiet counts.
    for (double t = 0.0; t + kFrame < AmbientRest::kDelay; t += kFrame) {
        rest.EndFrame(kFrame, kWindingDown, true);
        ASSERT_EQ(rest.mode(), AmbientMode::Run) << t;
    }
    rest.EndFrame(kFrame, kWindingDown, true);
    EXPECT_EQ(rest.mode(), AmbientMode::Settle);
    // Winding down changes the picture: no reason to wake, however long it takes.
    for (int i = 0; i < 600; ++i) {
        rest.EndFrame(kFrame, kWindingDown, true);
        ASSERT_EQ(rest.mode(), AmbientMode::Settle) << i;
    }
    // The frame in which the last of them comes to rest still shows it moving.
    rest.EndFrame(kFrame, kQuiet, true);
    EXPECT_EQ(rest.mode(), AmbientMode::Hold);
    EXPECT_TRUE(rest.resting());
    rest.EndFrame(kFrame, kQuiet, false);
    EXPECT_EQ(rest.mode(), AmbientMode::Hold);
    rest.EndFrame(kFrame, kQuiet, true);
    EXPECT_EQ(rest.mode(), AmbientMode::Run) << "at rest, a change is something else";
}

TEST(AmbientRestTest, WithNothingAmbientUnderWayItRestsAtTheDelay) {
    AmbientRest rest;
    rest.EndFrame(AmbientRest::kDelay - kFrame, kQuiet, false);
    EXPECT_EQ(rest.mode(), AmbientMode::Run);
    rest.EndFrame(kFrame, kQuiet, false);
    EXPECT_EQ(rest.mode(), AmbientMode::Hold);
}

TEST(AmbientRestTest, ActivityWakesItInEveryPhaseAndTheDelayStartsAfresh) {
    const struct {
        AmbientMode phase;
        Activity lead;  // what the frames before showed: a frame short of the delay, then one more
    } phases[] = {
        {AmbientMode::Run, kWindingDown},
        {AmbientMode::Settle, kWindingDown},
        {AmbientMode::Hold, kQuiet},
    };
    for (const auto& p : phases) {
        SCOPED_TRACE(static_cast<int>(p.phase));
        AmbientRest rest;
        rest.EndFrame(AmbientRest::kDelay - kFrame, p.lead, true);
        if (p.phase != AmbientMode::Run) rest.EndFrame(kFrame, p.lead, true);
        ASSERT_EQ(rest.mode(), p.phase);
        rest.EndFrame(kFrame, kActive, false);
        EXPECT_EQ(rest.mode(), AmbientMode::Run);
        rest.EndFrame(AmbientRest::kDelay - kFrame, kWindingDown, true);
        EXPECT_EQ(rest.mode(), AmbientMode::Run);
        // A clip that is not ambient plays on: no rest however long.
        for (int f = 0; f < 600; ++f) rest.EndFrame(kFrame, kActive, true);
        EXPECT_EQ(rest.mode(), AmbientMode::Run);
    }
}

// The engine with a renderer: how ambient clips and effects wind down and rest.
class EngineRestTest : public test::EngineTest {
protected:
    class Renderer : public FrameRenderer {
    public:
        // Counts only the frames whose picture changed, so the number stands still during a rest
        // even if Render goes on being called.
        void Render() override { drawn += Engine::Current().pictureChanged() ? 1 : 0; }
        int drawn = 0;
    };

    void SetUp() override {
        EngineTest::SetUp();
        engine->SetRenderer(&renderer);
    }
    void TearDown() override {
        engine->SetRenderer(nullptr);
        EngineTest::TearDown();
    }
    // Something on the screen.
    static SceneObject* Shown(const char* name) {
        SceneObject* o = SceneObject::Create(name);
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->indices = {0, 1, 2};
        o->AddComponent<MeshFilter>()->setSharedMesh(mesh);
        o->AddComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>());
        return o;
    }
    // Rises from its start pose y = kStart, and ends lower than it started (so that the start and
    // end poses differ); a loop of 0.75 s is part-way through a cycle when the quiet delay ends.
    static std::shared_ptr<AnimationClip> BobClip(WrapMode mode, float length = 0.75f) {
        auto clip = std::make_shared<AnimationClip>("Bob");
        clip->setWrapMode(mode);
        clip->setAmbient(true);
        clip->AddTrack("", "localPosition.y", {{0.0f, kStart}, {length * 0.5f, 1.0f}, {length, kEnd}});
        return clip;
    }
    // Something on the screen bobbing by an ambient clip, playing from the first frame.
    SceneObject* Bobber(WrapMode mode = WrapMode::Loop, float length = 0.75f) {
        SceneObject* o = Shown("Bobber");
        auto* animation = o->AddComponent<Animation>();
        animation->setClip(BobClip(mode, length));
        animation->setPlayAutomatically(true);
        return o;
    }
    // Frames until the ambient mode is `mode`, at most `limit`.
    int FramesTo(AmbientMode mode, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (engine->ambientMode() == mode) return i;
            Step();
        }
        return limit;
    }
    void Touch() { engine->input().QueuePointerMove({10.0f, 10.0f}); }

    static constexpr float kStart = 0.25f;
    static constexpr float kEnd = 0.5f;
    Renderer renderer;
};

struct SettleCase {
    const char* name;
    WrapMode mode;
    float length;
    double restsAt;  // seconds from the start, the first cycle end after the quiet delay
    float pose;      // y at rest
};

void PrintTo(const SettleCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineSettleTest : public EngineRestTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(EngineSettleTest, AnAmbientClipPlaysOnToItsCycleEndHoldsThereAndTheEngineRests) {
    const SettleCase& c = GetParam();
    SceneObject* bobber = Bobber(c.mode, c.length);
    const int awake = FramesTo(AmbientMode::Settle);
    EXPECT_NEAR(awake, AmbientRest::kDelay * 60.0, 2.0);
    // It winds down rather than freezing where the delay found it.
    int settling = 0;
    int moves = 0;
    while (engine->ambientMode() == AmbientMode::Settle && settling < 1000) {
        const float before = bobber->localPosition().y;
        Step();
        ++settling;
        moves += bobber->localPosition().y != before ? 1 : 0;
    }
    ASSERT_EQ(engine->ambientMode(), AmbientMode::Hold);
    EXPECT_GE(moves, settling - 1);
    EXPECT_NEAR(awake + settling, c.restsAt * 60.0, 2.0);
    EXPECT_EQ(bobber->localPosition().y, c.pose);
    const int drawn = renderer.drawn;
    StepFrames(300);
    EXPECT_EQ(bobber->localPosition().y, c.pose) << "it holds";
    EXPECT_EQ(renderer.drawn, drawn) << "no frame is drawn";
}

INSTANTIATE_TEST_SUITE_P(
    WrapModes, EngineSettleTest,
    ::testing::Values(
        // Loops rest at their start pose: a whole cycle, or for PingPong a turn back at the start.
        SettleCase{"Loop", WrapMode::Loop, 0.75f, 2.25, 0.25f},
        SettleCase{"PingPong", WrapMode::PingPong, 0.75f, 3.0, 0.25f},
        // A clip that plays once ends, and keeps its last pose.
        SettleCase{"Once", WrapMode::Once, 2.5f, 2.5, 0.5f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EngineRestTest, ALoopAtRestGoesOnFromItsStartPoseAtTheFirstTouch) {
    SceneObject* bobber = Bobber();
    ASSERT_LT(FramesTo(AmbientMode::Hold), 1000);
    ASSERT_EQ(bobber->localPosition().y, kStart);
    const int drawn = renderer.drawn;
    Touch();
    Step();
    EXPECT_EQ(engine->ambientMode(), AmbientMode::Run);
    Step();
    // One frame on from the start pose, on its way up.
    EXPECT_GT(bobber->localPosition().y, kStart);
    EXPECT_LT(bobber->localPosition().y, kStart + 0.1f);
    EXPECT_EQ(renderer.drawn, drawn + 1);
}

TEST_F(EngineRestTest, ATouchWhileSettlingWakesTheLoopsAndTheyPlayOnPastTheirCycleEnd) {
    SceneObject* bobber = Bobber();
    ASSERT_LT(FramesTo(AmbientMode::Settle), 1000);
    Touch();
    Step();
    EXPECT_EQ(engine->ambientMode(), AmbientMode::Run);
    StepFrames(30);  // past the cycle end at 2.25 s, to 2.5 s
    const AnimationState* state = bobber->GetComponent<Animation>()->GetState("Bob");
    EXPECT_GT(state->time(), 2.4f);
    EXPECT_NE(bobber->localPosition().y, kStart);
}

TEST_F(EngineRestTest, APictureChangeWhileSettlingDoesNotWakeItButOneAtRestDoes) {
    Bobber();
    SceneObject* car = Shown("Car");
    ASSERT_LT(FramesTo(AmbientMode::Settle), 1000);
    // Moved by code (as a railcar drives): the engine sees only the picture change.
    car->setPosition({1.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(engine->ambientMode(), AmbientMode::Settle);
    ASSERT_LT(FramesTo(AmbientMode::Hold), 60);
    for (int i = 0; i < 30; ++i) {
        car->setPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
        Step();
        EXPECT_EQ(engine->ambientMode(), AmbientMode::Run) << i;
    }
    // Once it stops, the loops settle and rest again.
    EXPECT_LT(FramesTo(AmbientMode::Hold), (AmbientRest::kDelay + 0.75) * 60.0 + 2.0);
}

TEST_F(EngineRestTest, CodeThatSaysItMovesTheSceneKeepsTheLoopsAwakeUntilItStops) {
    Bobber();
    SceneObject* car = Shown("Car");
    // Ten seconds of a drive made by code, far past the delay.
    for (int i = 0; i < 600; ++i) {
        car->setPosition({0.01f * static_cast<float>(i), 0.0f, 0.0f});
        engine->NoteActivity();
        Step();
        ASSERT_EQ(engine->ambientMode(), AmbientMode::Run) << i;
    }
    // A note counts for its own frame: once the car stands, the delay runs from its last move.
    EXPECT_NEAR(FramesTo(AmbientMode::Settle), AmbientRest::kDelay * 60.0, 2.0);
    ASSERT_LT(FramesTo(AmbientMode::Hold), 60);
    // At rest, a note (with nothing else changed) wakes them.
    engine->NoteActivity();
    Step();
    EXPECT_EQ(engine->ambientMode(), AmbientMode::Run);
}

// A host draws the picture again (a window shown again, a new GL context): the frame is drawn, but
// nothing in the scene changed, and the loops stay at rest. A change in the scene in that frame still
// wakes them.
TEST_F(EngineRestTest, ARedrawDrawsTheFrameAgainAndLeavesTheLoopsAtRest) {
    SceneObject* bobber = Bobber();
    SceneObject* car = Shown("Car");
    ASSERT_LT(FramesTo(AmbientMode::Hold), 1000);
    const int drawn = renderer.drawn;
    engine->RedrawPicture();
    EXPECT_TRUE(engine->pictureChanged()) << "this frame's picture, for a host that reads it back";
    Step();
    EXPECT_EQ(renderer.drawn, drawn + 1);
    EXPECT_TRUE(engine->ambientResting());
    StepFrames(60);
    EXPECT_EQ(renderer.drawn, drawn + 1);
    EXPECT_EQ(bobber->localPosition().y, kStart);
    car->setPosition({1.0f, 0.0f, 0.0f});
    engine->RedrawPicture();
    Step();
    EXPECT_EQ(renderer.drawn, drawn + 2);
    EXPECT_EQ(engine->ambientMode(), AmbientMode::Run);
}

// The window takes a new size (a resize, a phone turned): the frame at the new size is drawn, and
// the loops stay at rest.
TEST_F(EngineRestTest, ANewScreenSizeDrawsTheFrameAndLeavesTheLoopsAtRest) {
    SceneObject* bobber = Bobber();
    Camera* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    ASSERT_LT(FramesTo(AmbientMode::Hold), 1000);
    const int drawn = renderer.drawn;
    engine->screen().width = 1080;
    engine->screen().height = 1920;
    Step();
    EXPECT_EQ(renderer.drawn, drawn + 1);
    EXPECT_TRUE(engine->ambientResting());
    StepFrames(60);
    EXPECT_EQ(renderer.drawn, drawn + 1);
    EXPECT_EQ(bobber->localPosition().y, kStart);
    // A change in the scene after it still wakes them.
    camera->sceneObject().setPosition({0.0f, 1.0f, 0.0f});
    Step();
    EXPECT_EQ(engine->ambientMode(), AmbientMode::Run);
}

TEST_F(EngineRestTest, ALoopThatIsNotAmbientNeverRests) {
    SceneObject* bobber = Bobber();
    auto clip = std::make_shared<AnimationClip>("Celebration");
    clip->setWrapMode(WrapMode::Loop);
    clip->AddTrack("", "localScale", {{0.0f, Vec3(1.0f)}, {0.5f, Vec3(2.0f)}, {1.0f, Vec3(1.0f)}});
    SceneObject::Create("Rocket")->AddComponent<Animation>()->setClip(clip);
    bobber->GetComponent<Animation>()->Play();
    EXPECT_EQ(FramesTo(AmbientMode::Settle, 600), 600);
}

TEST_F(EngineRestTest, AmbientEffectsStopEmittingTheirParticlesDieOutThenTheSceneRests) {
    ParticleSystem::Settings steam;
    steam.emissionRate = 20.0f;
    steam.startLifetime = 0.5f;
    steam.ambient = true;
    auto* chimney = SceneObject::Create("Chimney")->AddComponent<ParticleSystem>();
    chimney->setSettings(steam);
    chimney->Play();
    ASSERT_LT(FramesTo(AmbientMode::Settle), 1000);
    ASSERT_GT(chimney->particleCount(), 0);
    // None are born any more, and the cycle waits where it was.
    const float time = chimney->time();
    int settling = 0;
    while (engine->ambientMode() == AmbientMode::Settle && settling < 1000) {
        const int count = chimney->particleCount();
        Step();
        ++settling;
        ASSERT_LE(chimney->particleCount(), count) << settling;
        ASSERT_EQ(chimney->time(), time);
    }
    ASSERT_EQ(engine->ambientMode(), AmbientMode::Hold);
    EXPECT_NEAR(settling, 0.5 * 60.0, 2.0) << "the last particle lives out its half second";
    EXPECT_EQ(chimney->particleCount(), 0);
    const int drawn = renderer.drawn;
    StepFrames(60);
    EXPECT_EQ(renderer.drawn, drawn);
    EXPECT_EQ(chimney->time(), time);
    // Confetti is not ambience: it plays, and the steam wakes for it where its cycle waited.
    ParticleSystem::Settings confetti;
    confetti.looping = false;
    confetti.duration = 0.5f;
    confetti.bursts = {{0.0f, 20}};
    auto* burst = SceneObject::Create("Confetti")->AddComponent<ParticleSystem>();
    burst->setSettings(confetti);
    burst->Play();
    Step();
    EXPECT_EQ(engine->ambientMode(), AmbientMode::Run);
    StepFrames(3);
    EXPECT_GT(chimney->particleCount(), 0);
    EXPECT_NEAR(chimney->time(), time + 3.0f / 60.0f, 1e-4f);
}

// The passenger's clips: a breathing loop of 0.75 s (x) and a wave of 1 s that plays once (z), back
// to breathing.
std::shared_ptr<const AnimatorController> PassengerController() {
    auto clip = [](const char* name, bool ambient, const char* property, float length) {
        auto c = std::make_shared<AnimationClip>(name);
        c->setAmbient(ambient);
        c->AddTrack("", property, {{0.0f, 0.0f}, {length * 0.5f, 1.0f}, {length, 0.5f}});
        return c;
    };
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", clip("Idle", true, "localPosition.x", 0.75f), 1.0f, true);
    controller->AddState("Wave", clip("Wave", true, "localPosition.z", 1.0f));
    controller->AddState("Walk", clip("Walk", false, "localPosition.x", 0.5f), 1.0f, true);
    controller->AddTransition(AnimatorController::kAny, "Wave", "Wave");
    controller->AddTransition(AnimatorController::kAny, "Walk", "Walk");
    controller->AddExitTransition("Wave", "Idle");
    return controller;
}

// An animator waits to move from one ambient clip to another (a passenger's wave), but not to go
// to one that is not ambient (the walk to a railcar).
TEST_F(EngineRestTest, AnAnimatorWaitsToGoFromAmbientClipToAmbientClipButNotElsewhere) {
    auto* animator = SceneObject::Create("Passenger")->AddComponent<Animator>();
    animator->setController(PassengerController());
    for (AmbientMode mode : {AmbientMode::Settle, AmbientMode::Hold}) {
        ASSERT_LT(FramesTo(mode), 1000);
        animator->SetTrigger("Wave");
        Step();
        EXPECT_EQ(animator->currentState(), "Idle");
        EXPECT_TRUE(animator->IsTriggerSet("Wave"));
    }
    animator->SetTrigger("Walk");
    Step();
    EXPECT_EQ(animator->currentState(), "Walk");
    EXPECT_FALSE(engine->ambientResting()) << "the walk woke the scene";
}

TEST_F(EngineRestTest, APassengerMidWaveEndsTheWaveAndRestsBreathingAtItsStartPose) {
    SceneObject* passenger = SceneObject::Create("Passenger");
    auto* animator = passenger->AddComponent<Animator>();
    animator->setController(PassengerController());
    StepFrames(90);
    animator->SetTrigger("Wave");
    ASSERT_LT(FramesTo(AmbientMode::Settle), 1000);
    ASSERT_EQ(animator->currentState(), "Wave") << "the delay ends mid-wave";
    ASSERT_LT(FramesTo(AmbientMode::Hold), 60);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(animator->currentAnimationState()->time(), 0.0f);
    EXPECT_EQ(passenger->localPosition().x, 0.0f) << "breathing, at its start";
    EXPECT_EQ(passenger->localPosition().z, 0.5f) << "the arm where the wave ended";
}

}  // namespace
}  // namespace ym
