/*
 * Checks the rule by which a scene with nothing but ambient loops comes to rest: after
 * AmbientRest::kDelay seconds without activity the loops hold, and a touch or a change of the
 * picture wakes them. The first two tests feed AmbientRest by hand with the length of each frame
 * and two flags, for activity and for a changed picture. The others step a whole engine and count
 * the frames whose picture changed. Being awake and being at rest treat a changed picture
 * differently, and several tests turn on that.
 */
#include "platform/idle/AmbientRest.h"

#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(AmbientRestTest, RestsAfterTheDelayWithoutActivityAndWakesAtTheFirstTouch) {
    AmbientRest rest;
    // The loops keep the picture changing: only the quiet counts.
    for (double t = 0.0; t + kFrame < AmbientRest::kDelay; t += kFrame) {
        rest.EndFrame(kFrame, false, true);
        ASSERT_FALSE(rest.resting()) << t;
    }
    // The loop above stops one frame short of the delay, so this is the frame that reaches it.
    rest.EndFrame(kFrame, false, true);
    EXPECT_TRUE(rest.resting());
    // A quiet frame with an unchanged picture is what rest looks like, and it goes on.
    rest.EndFrame(kFrame, false, false);
    EXPECT_TRUE(rest.resting());
    rest.EndFrame(kFrame, true, false);
    EXPECT_FALSE(rest.resting()) << "a touch wakes it";
}

TEST(AmbientRestTest, AChangeWhileRestingWakesItAndActivityPutsTheRestOff) {
    AmbientRest rest;
    // One frame as long as the whole delay is enough. Its own changed picture does not prevent the
    // rest, because that flag counts only once the rest has begun.
    rest.EndFrame(AmbientRest::kDelay, false, true);
    ASSERT_TRUE(rest.resting());
    rest.EndFrame(kFrame, false, true);
    EXPECT_FALSE(rest.resting()) << "with the loops held, a change is something else";
    // A clip that is not ambient plays on: no rest however long.
    for (int i = 0; i < 600; ++i) rest.EndFrame(kFrame, true, true);
    EXPECT_FALSE(rest.resting());
}

// The engine with a renderer: what holds and what goes on while the scene rests.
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
    // The renderer is a member of this class and is destroyed before the base fixture's members,
    // so the engine has to let go of it first.
    void TearDown() override {
        engine->SetRenderer(nullptr);
        EngineTest::TearDown();
    }
    // Something on the screen.
    static SceneObject* Shown(const char* name) {
        // A mesh with one triangle and a plain material, so that moving the object changes the
        // picture.
        SceneObject* o = SceneObject::Create(name);
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->indices = {0, 1, 2};
        o->AddComponent<MeshFilter>()->setSharedMesh(mesh);
        o->AddComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>());
        return o;
    }
    // Something on the screen bobbing by an ambient loop.
    SceneObject* Bobber() {
        // Rises from 0 to 1 in half a second and falls back by the end of the second, so the
        // picture keeps changing while the loop plays.
        auto clip = std::make_shared<AnimationClip>("Bob");
        clip->setWrapMode(WrapMode::Loop);
        clip->setAmbient(true);
        clip->AddTrack("", "localPosition.y", {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
        SceneObject* o = Shown("Bobber");
        auto* animation = o->AddComponent<Animation>();
        animation->setClip(clip);
        animation->setPlayAutomatically(true);
        return o;
    }
    // Frames until the scene rests, at most `limit`.
    int FramesToRest(int limit = 1000) {
        // Looks before it steps, so the result is the number of frames stepped, and 0 if the scene
        // rests already. A result equal to `limit` means that it did not come to rest.
        for (int i = 0; i < limit; ++i) {
            if (engine->ambientResting()) return i;
            Step();
        }
        return limit;
    }

    Renderer renderer;
};

TEST_F(EngineRestTest, AnAmbientLoopAloneRestsThenNothingIsDrawnUntilATouch) {
    SceneObject* bobber = Bobber();
    const int frames = FramesToRest();
    EXPECT_NEAR(frames, AmbientRest::kDelay * 60.0, 2.0);
    const float held = bobber->localPosition().y;
    const int drawn = renderer.drawn;
    StepFrames(300);
    // Compared exactly, without a tolerance: a loop that holds must not move at all.
    EXPECT_EQ(bobber->localPosition().y, held) << "the loop holds";
    EXPECT_EQ(renderer.drawn, drawn) << "no frame is drawn";
    // A touch: the loop goes on at once.
    engine->input().QueuePointerMove({10.0f, 10.0f});
    Step();
    EXPECT_FALSE(engine->ambientResting());
    Step();
    EXPECT_NE(bobber->localPosition().y, held);
    // The two steps together add just one changed picture: ending the rest does not move the
    // bobber by itself, the loop going on does.
    EXPECT_EQ(renderer.drawn, drawn + 1);
}

TEST_F(EngineRestTest, ALoopThatIsNotAmbientNeverRests) {
    SceneObject* spinner = Bobber();
    auto clip = std::make_shared<AnimationClip>("Celebration");
    clip->setWrapMode(WrapMode::Loop);
    clip->AddTrack("", "localScale", {{0.0f, Vec3(1.0f)}, {0.5f, Vec3(2.0f)}, {1.0f, Vec3(1.0f)}});
    // The rocket has no mesh and shows nothing. It is the playing of a clip that is not ambient
    // that keeps the scene awake, not a change on the screen.
    SceneObject::Create("Rocket")->AddComponent<Animation>()->setClip(clip);
    spinner->GetComponent<Animation>()->Play();
    EXPECT_EQ(FramesToRest(600), 600);
}

TEST_F(EngineRestTest, SomethingElseMovingWakesTheLoopsAndTheyRestAgainWhenItStops) {
    Bobber();
    ASSERT_LT(FramesToRest(), 1000);
    SceneObject* car = Shown("Car");
    // Moved by code (as a railcar drives): the engine sees only the picture change.
    for (int i = 0; i < 30; ++i) {
        // At i = 0 the car is set to where it already stands, and its first appearance is the
        // change that wakes the scene. After that it moves 0.1 a frame.
        car->setPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
        Step();
        EXPECT_FALSE(engine->ambientResting()) << i;
    }
    // Only an upper bound, because changes made while awake do not put the rest off and part of
    // the delay may already have passed.
    EXPECT_LT(FramesToRest(), AmbientRest::kDelay * 60.0 + 2.0);
}

TEST_F(EngineRestTest, AmbientEffectsStandStillAndOthersPlayOn) {
    ParticleSystem::Settings steam;
    steam.emissionRate = 20.0f;
    steam.ambient = true;
    auto* chimney = SceneObject::Create("Chimney")->AddComponent<ParticleSystem>();
    chimney->setSettings(steam);
    chimney->Play();
    ASSERT_LT(FramesToRest(), 1000);
    // The effect's own clock shows whether it was advanced, which does not depend on where its
    // particles are.
    const float time = chimney->time();
    StepFrames(60);
    EXPECT_EQ(chimney->time(), time);
    // Confetti is not ambience: it plays, and the loops wake for it.
    ParticleSystem::Settings confetti;
    confetti.looping = false;
    confetti.duration = 0.5f;
    confetti.bursts = {{0.0f, 20}};
    auto* burst = SceneObject::Create("Confetti")->AddComponent<ParticleSystem>();
    burst->setSettings(confetti);
    burst->Play();
    Step();
    EXPECT_FALSE(engine->ambientResting());
    // A second step is needed before the clock is read: the first one ends the rest, and the steam
    // has surely moved on only after the next.
    Step();
    EXPECT_GT(chimney->time(), time);
}

// An animator waits to move from one ambient clip to another (a passenger's wave), but not to go
// to one that is not ambient (the walk to a railcar).
TEST_F(EngineRestTest, AnAnimatorWaitsToGoFromAmbientClipToAmbientClipButNotElsewhere) {
    // The clips share one track and differ in name, wrap mode and the ambient flag, so the
    // animator's choice cannot come from what they animate.
    auto clip = [](const char* name, bool ambient, WrapMode mode) {
        auto c = std::make_shared<AnimationClip>(name);
        c->setWrapMode(mode);
        c->setAmbient(ambient);
        c->AddTrack("", "localPosition.x", {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
        return c;
    };
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", clip("Idle", true, WrapMode::Loop), 1.0f, true);
    controller->AddState("Wave", clip("Wave", true, WrapMode::Once));
    controller->AddState("Walk", clip("Walk", false, WrapMode::Loop), 1.0f, true);
    controller->AddTransition(AnimatorController::kAny, "Wave", "Wave");
    controller->AddTransition(AnimatorController::kAny, "Walk", "Walk");
    auto* animator = SceneObject::Create("Passenger")->AddComponent<Animator>();
    animator->setController(controller);
    ASSERT_LT(FramesToRest(), 1000);
    // Setting a trigger does not wake the scene by itself. Ten frames later the state is unchanged
    // and the trigger is still set, so the wave is put off and not lost.
    animator->SetTrigger("Wave");
    StepFrames(10);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Wave"));
    // The wave is still pending and its transition was added first, yet it does not block the
    // walk, which is taken within a single step.
    animator->SetTrigger("Walk");
    Step();
    EXPECT_EQ(animator->currentState(), "Walk");
    EXPECT_FALSE(engine->ambientResting()) << "the walk woke the scene";
}

}  // namespace
}  // namespace ym
