#include "platform/sdl/SdlHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderScene.h"
#include "WindowFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/sdl/GlesRenderer.h"

namespace ym {
namespace {

class SdlHostTest : public test::WindowTest {};

TEST_F(SdlHostTest, AttachedEngineScreenIsTheDrawableSize) {
    // The engine starts with its own idea of the screen; the window's drawable replaces it.
    EXPECT_EQ(engine->screen().width, host().drawableWidth());
    EXPECT_EQ(engine->screen().height, host().drawableHeight());
    EXPECT_GT(host().drawableWidth(), 0);
    EXPECT_GT(host().drawableHeight(), 0);
    // Offscreen, a point is a pixel.
    EXPECT_EQ(host().drawableWidth(), kWidth);
    EXPECT_EQ(host().drawableHeight(), kHeight);
}

TEST_F(SdlHostTest, RunStepsTheEngineForTheGivenNumberOfFrames) {
    EXPECT_EQ(host().Run(5), 5);
    EXPECT_EQ(engine->time().frameCount, 5);
    EXPECT_EQ(host().Run(2), 2);
    EXPECT_EQ(engine->time().frameCount, 7);
}

SdlHost* g_Host = nullptr;

// Asks the host to stop in its third frame.
class QuitOnThirdFrame : public Component {
public:
    void OnUpdate() override {
        if (++frames == 3)
            g_Host->RequestQuit();
    }
    int frames = 0;
};

TEST_F(SdlHostTest, RunEndsAfterTheFrameThatAskedToQuit) {
    g_Host = &host();
    SceneObject::Create("quitter")->AddComponent<QuitOnThirdFrame>();
    // The component starts and first updates in frame 1.
    EXPECT_EQ(host().Run(100), 3);
    EXPECT_EQ(engine->time().frameCount, 3);
    // A new run starts afresh rather than quitting at once.
    EXPECT_EQ(host().Run(2), 2);
}

constexpr Vec4 kFirst{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Vec4 kLast{0.0f, 0.0f, 1.0f, 1.0f};

// Shows kFirst until the third frame, which shows kLast.
class Recolour : public Component {
public:
    void OnUpdate() override { GetComponent<Camera>()->setBackgroundColor(++frames == 3 ? kLast : kFirst); }
    int frames = 0;
};

TEST_F(SdlHostTest, CapturedFrameIsTheLastOneRendered) {
    GlesRenderer renderer;
    ASSERT_TRUE(renderer.Initialise());
    engine->SetRenderer(&renderer);
    SceneObject* object = SceneObject::Create("camera");
    object->setTag(Camera::kMainCameraTag);
    object->AddComponent<Camera>()->setClearFlags(Camera::ClearFlags::SolidColor);
    object->AddComponent<Recolour>();

    host().setCaptureFrames(true);
    host().Run(3);
    host().setCaptureFrames(false);
    engine->SetRenderer(nullptr);

    EXPECT_EQ(host().lastFrame().width(), kWidth);
    EXPECT_EQ(host().lastFrame().height(), kHeight);
    EXPECT_EQ(test::UniformColor(host().lastFrame()), test::Rgba8(kLast));
}

class SdlHostContextTest : public test::RenderTest {
protected:
    void TearDown() override {
        host().setContextResetHandler(nullptr);
        RenderTest::TearDown();
    }
};

TEST_F(SdlHostContextTest, AfterTheContextIsReplacedTheOwnerMakesItsObjectsAgain) {
    BuildStage();
    test::AddModel("Box", test::BoxMesh(Vec3(1.0f), Vec3(0.0f, 0.5f, 0.0f)), {0.9f, 0.1f, 0.1f, 1.0f},
                   Vec3(0.0f));
    const Screenshot before = Frame();
    int resets = 0;
    host().setContextResetHandler([&] {
        ++resets;
        renderer.Shutdown();
        EXPECT_TRUE(renderer.Initialise());
    });

    // As Android does when the game comes back: a new context is current, the old one is gone with
    // every object made in it, and SDL says so with an event.
    ASSERT_EQ(SDL_GL_GetCurrentContext(), host().context());
    SDL_GLContext fresh = SDL_GL_CreateContext(SDL_GL_GetCurrentWindow());
    ASSERT_NE(fresh, nullptr) << SDL_GetError();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(host().context()));
    ASSERT_EQ(SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), fresh), 0) << SDL_GetError();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);

    host().setCaptureFrames(true);
    host().Run(1);
    host().setCaptureFrames(false);
    EXPECT_EQ(resets, 1);
    // The host holds the new context, which it deletes when it closes.
    EXPECT_EQ(host().context(), fresh);
    EXPECT_EQ(test::CountDifferent(before, host().lastFrame()), 0);
}

}  // namespace
}  // namespace ym
