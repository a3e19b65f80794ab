#include "platform/sdl/GlesRenderer.h"

#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace ym {
namespace {

constexpr Vec4 kRose{200.0f / 255.0f, 40.0f / 255.0f, 120.0f / 255.0f, 1.0f};
constexpr Vec4 kGrass{10.0f / 255.0f, 220.0f / 255.0f, 30.0f / 255.0f, 1.0f};

Camera* AddCamera(const Vec4& background, bool mainTag = true,
                  Camera::ClearFlags flags = Camera::ClearFlags::SolidColor) {
    SceneObject* object = SceneObject::Create("Camera");
    if (mainTag)
        object->setTag(Camera::kMainCameraTag);
    Camera* camera = object->AddComponent<Camera>();
    camera->setClearFlags(flags);
    camera->setBackgroundColor(background);
    return camera;
}

class GlesRendererTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(renderer.Initialise());
        engine->SetRenderer(&renderer);
    }
    void TearDown() override {
        if (engine)
            engine->SetRenderer(nullptr);
        WindowTest::TearDown();
    }
    // Runs one frame and reads back what it drew.
    uint32_t RenderFrame() {
        Step();
        host().CaptureFrame();
        return test::UniformColor(host().lastFrame());
    }

    GlesRenderer renderer;
};

TEST_F(GlesRendererTest, ContextIsOpenGlEs3) {
    EXPECT_EQ(renderer.glVersion().rfind("OpenGL ES 3", 0), 0u) << renderer.glVersion();
}

struct ClearCase {
    const char* name;
    void (*build)();
    Vec4 expected;
};

class GlesRendererClearTest : public GlesRendererTest, public testing::WithParamInterface<ClearCase> {};

TEST_P(GlesRendererClearTest, ClearsTheWholeViewToTheMainCameraBackground) {
    GetParam().build();
    EXPECT_EQ(RenderFrame(), test::Rgba8(GetParam().expected));
    EXPECT_EQ(host().lastFrame().width(), host().drawableWidth());
    EXPECT_EQ(host().lastFrame().height(), host().drawableHeight());
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, GlesRendererClearTest,
    testing::Values(ClearCase{"NoCamera", [] {}, GlesRenderer::kDefaultBackground},
                    ClearCase{"SolidColor", [] { AddCamera(kRose); }, kRose},
                    // No sky is drawn yet; the background colour stands in for it.
                    ClearCase{"Skybox", [] { AddCamera(kRose, true, Camera::ClearFlags::Skybox); }, kRose},
                    ClearCase{"UntaggedCameraIsNotMain", [] { AddCamera(kRose, false); },
                              GlesRenderer::kDefaultBackground},
                    ClearCase{"DisabledMainCamera", [] { AddCamera(kRose)->setEnabled(false); },
                              GlesRenderer::kDefaultBackground},
                    ClearCase{"InactiveMainCamera", [] { AddCamera(kRose)->sceneObject().SetActive(false); },
                              GlesRenderer::kDefaultBackground},
                    ClearCase{"FirstMainCameraWins",
                              [] {
                                  AddCamera(kRose);
                                  AddCamera(kGrass);
                              },
                              kRose},
                    // The camera's alpha does not make the screen see-through.
                    ClearCase{"TranslucentBackgroundIsOpaque", [] { AddCamera(Vec4(Vec3(kGrass), 0.25f)); },
                              kGrass}),
    [](const auto& test) { return std::string(test.param.name); });

class GlesRendererKeepTest : public GlesRendererTest,
                             public testing::WithParamInterface<Camera::ClearFlags> {};

TEST_P(GlesRendererKeepTest, ClearFlagsWithoutColourKeepTheFrameBefore) {
    Camera* camera = AddCamera(kRose);
    ASSERT_EQ(RenderFrame(), test::Rgba8(kRose));
    camera->setClearFlags(GetParam());
    camera->setBackgroundColor(kGrass);
    EXPECT_EQ(RenderFrame(), test::Rgba8(kRose));
}

INSTANTIATE_TEST_SUITE_P(Flags, GlesRendererKeepTest,
                         testing::Values(Camera::ClearFlags::Depth, Camera::ClearFlags::Nothing));

TEST_F(GlesRendererTest, FollowsTheMainCameraFromFrameToFrame) {
    Camera* camera = AddCamera(kRose);
    EXPECT_EQ(RenderFrame(), test::Rgba8(kRose));
    camera->setBackgroundColor(kGrass);
    EXPECT_EQ(RenderFrame(), test::Rgba8(kGrass));
    Destroy(&camera->sceneObject());
    Step();  // the camera goes at the end of this frame
    EXPECT_EQ(RenderFrame(), test::Rgba8(GlesRenderer::kDefaultBackground));
}

}  // namespace
}  // namespace ym
