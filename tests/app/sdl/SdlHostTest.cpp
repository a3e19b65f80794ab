#include "platform/sdl/SdlHost.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ym
