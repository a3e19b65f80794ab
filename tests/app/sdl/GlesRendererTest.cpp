#include "platform/sdl/GlesRenderer.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "RenderScene.h"
#include "WindowFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace ym {
namespace {

constexpr Vec4 kRose{200.0f / 255.0f, 40.0f / 255.0f, 120.0f / 255.0f, 1.0f};
constexpr Vec4 kGrass{10.0f / 255.0f, 220.0f / 255.0f, 30.0f / 255.0f, 1.0f};

Camera* AddCamera(const Vec4& background, bool mainTag = true,
                  Camera::ClearFlags flags = Camera::ClearFlags::SolidColor) {
    SceneObject* object = SceneObject::Create("Camera");
    if (mainTag) object->setTag(Camera::kMainCameraTag);
    Camera* camera = object->AddComponent<Camera>();
    camera->setClearFlags(flags);
    camera->setBackgroundColor(background);
    return camera;
}

class GlesRendererTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(renderer.Initialise());
        engine->SetRenderer(&renderer);
    }
    void TearDown() override {
        if (engine) engine->SetRenderer(nullptr);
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
                    // Every camera draws, the main one or not.
                    ClearCase{"UntaggedCameraDrawsToo", [] { AddCamera(kRose, false); }, kRose},
                    ClearCase{"DisabledMainCamera", [] { AddCamera(kRose)->setEnabled(false); },
                              GlesRenderer::kDefaultBackground},
                    ClearCase{"InactiveMainCamera", [] { AddCamera(kRose)->sceneObject().SetActive(false); },
                              GlesRenderer::kDefaultBackground},
                    // Of cameras at one depth the later-made draws last, over the others.
                    ClearCase{"LaterCameraOfEqualDepthDrawsOver",
                              [] {
                                  AddCamera(kRose);
                                  AddCamera(kGrass, false);
                              },
                              kGrass},
                    ClearCase{"DeeperCameraDrawsOver",
                              [] {
                                  AddCamera(kRose)->setDepth(5.0f);
                                  AddCamera(kGrass)->setDepth(-1.0f);
                              },
                              kRose},
                    // The camera's alpha does not make the screen see-through.
                    ClearCase{"TranslucentBackgroundIsOpaque", [] { AddCamera(Vec4(Vec3(kGrass), 0.25f)); },
                              kGrass}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GlesRendererTest, SkyboxIsASoftVerticalGradientOfTheBackground) {
    AddCamera(kRose, true, Camera::ClearFlags::Skybox);
    Step();
    host().CaptureFrame();
    const Screenshot& frame = host().lastFrame();
    auto brightness = [&](int y) {
        const uint32_t p = frame.PixelAt(frame.width() / 2, y);
        return static_cast<int>((p >> 24) & 0xFF) + static_cast<int>((p >> 16) & 0xFF) +
               static_cast<int>((p >> 8) & 0xFF);
    };
    const int rose = static_cast<int>(std::lround((kRose.x + kRose.y + kRose.z) * 255.0f));
    const int top = brightness(0);
    const int middle = brightness(frame.height() / 2);
    const int bottom = brightness(frame.height() - 1);
    EXPECT_GT(top, middle);
    EXPECT_GT(middle, bottom);
    // Soft: the middle of the screen is near the background colour, the ends not far from it.
    EXPECT_NEAR(middle, rose, 30);
    EXPECT_LT(top - bottom, 160);
    // Rows are level: the gradient runs only from top to bottom.
    EXPECT_EQ(frame.PixelAt(0, frame.height() / 3), frame.PixelAt(frame.width() - 1, frame.height() / 3));
}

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

// The engine says when a frame shows what the one before did: nothing is drawn then, and the
// picture drawn before stays where it is.
TEST_F(GlesRendererTest, AFrameLikeTheOneBeforeIsNotDrawn) {
    Camera* camera = AddCamera(kRose);
    EXPECT_EQ(RenderFrame(), test::Rgba8(kRose));
    EXPECT_TRUE(renderer.stats().drawn);
    EXPECT_EQ(RenderFrame(), test::Rgba8(kRose));
    EXPECT_FALSE(renderer.stats().drawn);
    EXPECT_EQ(renderer.stats().drawCalls, 0);
    camera->setBackgroundColor(kGrass);
    EXPECT_EQ(RenderFrame(), test::Rgba8(kGrass));
    EXPECT_TRUE(renderer.stats().drawn);
    // The readout's number may change in any frame.
    renderer.setShowFps(true);
    Step();
    EXPECT_TRUE(renderer.stats().drawn);
    // So may what a host has lost.
    renderer.setShowFps(false);
    Step();
    EXPECT_FALSE(renderer.stats().drawn);
    engine->RedrawPicture();
    renderer.Render();
    EXPECT_TRUE(renderer.stats().drawn);
}

// The GL objects alive in the current context, by kind. Names are handed out as small numbers, so
// counting the live ones among the first few thousand finds them all.
struct GlObjects {
    int buffers = 0;
    int vertexArrays = 0;
    int textures = 0;
    int programs = 0;
    int framebuffers = 0;
    bool operator==(const GlObjects&) const = default;
};

GlObjects CountGlObjects() {
    GlObjects count;
    for (GLuint name = 1; name <= 16384; ++name) {
        count.buffers += glIsBuffer(name) ? 1 : 0;
        count.vertexArrays += glIsVertexArray(name) ? 1 : 0;
        count.textures += glIsTexture(name) ? 1 : 0;
        count.programs += glIsProgram(name) ? 1 : 0;
        count.framebuffers += glIsFramebuffer(name) ? 1 : 0;
    }
    return count;
}

std::ostream& operator<<(std::ostream& out, const GlObjects& c) {
    return out << c.buffers << " buffers, " << c.vertexArrays << " vertex arrays, " << c.textures
               << " textures, " << c.programs << " programs, " << c.framebuffers << " framebuffers";
}

// A box and a world label: a frame that makes meshes, programs and the label atlas's texture.
class GlesRendererRestartTest : public test::RenderTest {
protected:
    static void AddBoxAndLabel() {
        test::AddModel("Box", test::BoxMesh(Vec3(1.0f), Vec3(0.0f, 0.5f, 0.0f)), {0.9f, 0.1f, 0.1f, 1.0f},
                       Vec3(0.0f));
        SceneObject* holder = SceneObject::Create("Label");
        holder->setPosition({0.0f, 2.0f, 0.0f});
        auto* label = holder->AddComponent<Text>();
        label->setText("7");
        label->setFontSize(1.0f);
    }
};

TEST_F(GlesRendererRestartTest, InitialisingAgainLeaksNothingAndDrawsTheSameFrame) {
    BuildStage();
    camera->setClearFlags(Camera::ClearFlags::Skybox);  // the sky's own vertex array too
    AddBoxAndLabel();
    const Screenshot first = Frame();
    const GlObjects objects = CountGlObjects();
    ASSERT_GT(objects.vertexArrays, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(renderer.Initialise());
        const Screenshot& again = Frame();
        EXPECT_EQ(test::CountDifferent(first, again, 0), 0) << "after initialising " << i + 2 << " times";
        EXPECT_EQ(CountGlObjects(), objects) << "after initialising " << i + 2 << " times";
    }
}

// A new context may reuse any name: whatever the renderer still holds after shutting down, it would
// free later as the name of somebody else's object.
TEST_F(GlesRendererRestartTest, ShuttingDownFreesEveryGlObject) {
    BuildStage();
    AddBoxAndLabel();
    renderer.setShowFps(true);
    Frame();
    ASSERT_GT(CountGlObjects().textures, 0);
    renderer.Shutdown();
    // The program last drawn with stays until no longer in use, which GL takes care of.
    glUseProgram(0);
    // Nothing else in the test's context makes GL objects.
    EXPECT_EQ(CountGlObjects(), GlObjects{});
}

class GlesRendererErrorTest : public test::RenderTest {
protected:
    // A GL error nobody reads, as a stray call elsewhere in a frame may leave.
    static void StrayError() { glEnable(0xFFFF); }
};

TEST_F(GlesRendererErrorTest, AStrayGlErrorSpoilsNeitherUploadsNorTheScreenshot) {
    StrayError();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    BuildStage();
    sun->setShadows(false);
    const Screenshot empty = Frame();
    // Left before the box is first uploaded, before the label is, and before the picture is read.
    test::AddModel("Box", test::BoxMesh(Vec3(1.0f), Vec3(0.0f, 0.5f, 0.0f)), {0.9f, 0.1f, 0.1f, 1.0f},
                   Vec3(0.0f));
    StrayError();
    Step();
    SceneObject* holder = SceneObject::Create("Label");
    holder->setPosition({0.0f, 2.5f, 0.0f});
    auto* label = holder->AddComponent<Text>();
    label->setText("5");
    label->setFontSize(1.5f);
    StrayError();
    Step();
    StrayError();
    host().CaptureFrame();
    const Screenshot& frame = host().lastFrame();
    ASSERT_FALSE(frame.empty()) << "the stray error discarded the picture";
    const uint32_t top = PixelAt(frame, PixelOf({0.0f, 1.0f, 0.0f}));
    EXPECT_GT(test::Red(top), 2 * test::Green(top)) << "the box is not drawn";
    EXPECT_EQ(renderer.stats().labels, 1);
    const Vec2 centre = PixelOf(holder->position());
    int changed = 0;
    for (int y = static_cast<int>(centre.y) - 12; y <= static_cast<int>(centre.y) + 12; ++y)
        for (int x = static_cast<int>(centre.x) - 12; x <= static_cast<int>(centre.x) + 12; ++x)
            if (test::ChannelDistance(empty.PixelAt(x, y), frame.PixelAt(x, y)) > 30) ++changed;
    EXPECT_GT(changed, 10) << "the label is not drawn";
    for (const LogSink::Line& line : engine->log().lines())
        EXPECT_NE(line.level, LogSink::Level::Error) << line.text;
}

// Resident memory of this process, from the kernel's count of its pages.
long ResidentKilobytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class GlesRendererPacingTest : public test::RenderTest {};

// Nothing but the renderer throttles frames here (the offscreen window's swap does not): without a
// bound, the driver queued frame after frame and the process grew by hundreds of megabytes.
TEST_F(GlesRendererPacingTest, FramesNeverPileUpInTheDriver) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer holds freed memory back, so the process's size says nothing";
#endif
    BuildStage();
    for (int i = 0; i < 160; ++i)
        test::AddModel(
            "Box", test::BoxMesh(Vec3(0.3f), Vec3(0.0f, 0.15f, 0.0f)), {0.9f, 0.1f, 0.1f, 1.0f},
            Vec3(static_cast<float>(i % 16) * 0.5f - 4.0f, 0.0f, static_cast<float>(i / 16) * 0.5f - 2.5f));
    StepFrames(30);
    const long before = ResidentKilobytes();
    StepFrames(200);
    // Unbounded, 200 frames of this small window grew it by 5 to 17 MB; bounded, by nothing.
    EXPECT_LT(ResidentKilobytes() - before, 2 * 1024);
}

}  // namespace
}  // namespace ym
