#include "platform/sdl/SdlHost.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "RenderScene.h"
#include "WindowFixture.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/sdl/GlesRenderer.h"

namespace ym {
namespace {

class SdlHostTest : public test::WindowTest {};

// The main camera, clearing the screen to its background colour.
SceneObject* ClearingCamera() {
    SceneObject* object = SceneObject::Create("camera");
    object->setTag(Camera::kMainCameraTag);
    object->AddComponent<Camera>()->setClearFlags(Camera::ClearFlags::SolidColor);
    return object;
}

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
        if (++frames == 3) g_Host->RequestQuit();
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
    SceneObject* object = ClearingCamera();
    object->AddComponent<Recolour>();

    host().setCaptureFrames(true);
    host().Run(3);
    host().setCaptureFrames(false);
    engine->SetRenderer(nullptr);

    EXPECT_EQ(host().lastFrame().width(), kWidth);
    EXPECT_EQ(host().lastFrame().height(), kHeight);
    EXPECT_EQ(test::UniformColor(host().lastFrame()), test::Rgba8(kLast));
}

void Push(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// How a run of frames ends.
enum class Ending { FramesRunOut, GameAsksToQuit, WindowCloses };

constexpr Vec4 kFirstColour{60.0f / 255.0f, 150.0f / 255.0f, 30.0f / 255.0f, 1.0f};
constexpr Vec4 kSecondColour{180.0f / 255.0f, 50.0f / 255.0f, 120.0f / 255.0f, 1.0f};

struct CaptureCase {
    const char* name;
    Ending ending;
    Vec4 last;  // the third frame's colour, another in each case, as the host keeps its last picture
};

void PrintTo(const CaptureCase& c, std::ostream* out) {
    *out << c.name;
}

// Shows a colour of its own in each of the first three frames and ends the run in the third; notes
// the frame the host has kept at every update.
class ThreeColours : public Component {
public:
    void OnUpdate() override {
        ++frames;
        if (!g_Host->lastFrame().empty()) kept.push_back(g_Host->lastFrame().PixelAt(0, 0));
        GetComponent<Camera>()->setBackgroundColor(frames == 1   ? kFirstColour
                                                   : frames == 2 ? kSecondColour
                                                                 : last);
        if (frames == 3 && ending == Ending::GameAsksToQuit) g_Host->RequestQuit();
        if (frames == 3 && ending == Ending::WindowCloses) Push(SDL_QUIT);
        if (frames >= 10) g_Host->RequestQuit();  // so that a broken host fails rather than hangs
    }
    Ending ending = Ending::FramesRunOut;
    Vec4 last{0.0f};
    int frames = 0;
    std::vector<uint32_t> kept;
};

class SdlHostCaptureTest : public SdlHostTest, public testing::WithParamInterface<CaptureCase> {};

TEST_P(SdlHostCaptureTest, OnlyTheLastFrameShownIsReadBack) {
    g_Host = &host();
    GlesRenderer renderer;
    ASSERT_TRUE(renderer.Initialise());
    engine->SetRenderer(&renderer);
    SceneObject* object = ClearingCamera();
    auto* colours = object->AddComponent<ThreeColours>();
    colours->ending = GetParam().ending;
    colours->last = GetParam().last;

    host().setCaptureFrames(true);
    // Without a frame count the run goes on until something ends it.
    const int64_t frames = host().Run(GetParam().ending == Ending::FramesRunOut ? 3 : 0);
    host().setCaptureFrames(false);
    engine->SetRenderer(nullptr);

    EXPECT_EQ(frames, 3);
    EXPECT_LE(test::ChannelDistance(test::UniformColor(host().lastFrame()), test::Rgba8(GetParam().last)), 1);
    for (uint32_t pixel : colours->kept) {
        EXPECT_GT(test::ChannelDistance(pixel, test::Rgba8(kFirstColour)), 2)
            << "the first frame was read back";
        EXPECT_GT(test::ChannelDistance(pixel, test::Rgba8(kSecondColour)), 2)
            << "the second frame was read back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SdlHostCaptureTest,
    testing::Values(CaptureCase{"FramesRunOut",
                                Ending::FramesRunOut,
                                {20.0f / 255.0f, 100.0f / 255.0f, 200.0f / 255.0f, 1.0f}},
                    CaptureCase{"GameAsksToQuit",
                                Ending::GameAsksToQuit,
                                {200.0f / 255.0f, 200.0f / 255.0f, 40.0f / 255.0f, 1.0f}},
                    CaptureCase{"WindowCloses",
                                Ending::WindowCloses,
                                {90.0f / 255.0f, 30.0f / 255.0f, 10.0f / 255.0f, 1.0f}}),
    [](const auto& test) { return std::string(test.param.name); });

// Paints the screen one colour, and another from frame 20 on; closes the window in frame 40 when
// asked to.
class StillScreen : public Component {
public:
    void OnUpdate() override {
        ++frames;
        GetComponent<Camera>()->setBackgroundColor(frames < 20 ? kFirstColour : kSecondColour);
        if (frames == 40 && closeWindow) Push(SDL_QUIT);
    }
    bool closeWindow = false;
    int frames = 0;
};

class SdlHostStillTest : public SdlHostTest, public testing::WithParamInterface<bool> {};

// A picture that stands still is presented once; the screenshot at the end is still that picture,
// however the run ends.
TEST_P(SdlHostStillTest, AStillPictureIsPresentedOnceAndKeptForTheScreenshot) {
    GlesRenderer renderer;
    ASSERT_TRUE(renderer.Initialise());
    engine->SetRenderer(&renderer);
    SceneObject* object = ClearingCamera();
    object->AddComponent<StillScreen>()->closeWindow = GetParam();

    const int64_t before = host().presentedFrames();
    host().setCaptureFrames(true);
    EXPECT_EQ(host().Run(GetParam() ? 0 : 40), 40);
    host().setCaptureFrames(false);
    engine->SetRenderer(nullptr);

    // The first frame, and the one whose colour changed.
    EXPECT_EQ(host().presentedFrames() - before, 2);
    EXPECT_LE(test::ChannelDistance(test::UniformColor(host().lastFrame()), test::Rgba8(kSecondColour)), 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, SdlHostStillTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "WindowCloses" : "FramesRunOut"; });

struct PauseCase {
    const char* name;
    std::vector<Uint32> events;
    int pausingAtOnce;    // raised while the events are sent, before the queue is read
    int pausingAfterRun;  // after one frame that reads them, and the run's end
};

void PrintTo(const PauseCase& c, std::ostream* out) {
    *out << c.name;
}

class SdlHostPauseTest : public SdlHostTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(SdlHostPauseTest, PausingIsRaisedOnceForOnePause) {
    int pausing = 0;
    engine->applicationPausing.Add([&] { ++pausing; });
    for (Uint32 type : GetParam().events) Push(type);
    EXPECT_EQ(pausing, GetParam().pausingAtOnce);
    EXPECT_EQ(host().Run(1), 1);
    EXPECT_EQ(pausing, GetParam().pausingAfterRun);
}

INSTANTIATE_TEST_SUITE_P(
    Events, SdlHostPauseTest,
    testing::Values(
        PauseCase{"WillEnterBackground", {SDL_APP_WILLENTERBACKGROUND}, 1, 2},
        PauseCase{"Terminating", {SDL_APP_TERMINATING}, 1, 2},
        PauseCase{"BackgroundThenTerminating", {SDL_APP_WILLENTERBACKGROUND, SDL_APP_TERMINATING}, 1, 2},
        // Low memory leaves time: it saves when the queue is read.
        PauseCase{"LowMemory", {SDL_APP_LOWMEMORY}, 0, 2}),
    [](const auto& test) { return std::string(test.param.name); });

// Counts the frames it is updated in, and those while the host is in the background.
class FrameWatch : public Component {
public:
    void OnUpdate() override {
        ++frames;
        if (g_Host->inBackground()) ++inBackground;
    }
    int frames = 0;
    int inBackground = 0;
};

class DrawWatch : public FrameRenderer {
public:
    void Render() override {
        ++frames;
        if (g_Host->inBackground()) ++inBackground;
    }
    int frames = 0;
    int inBackground = 0;
};

TEST_F(SdlHostTest, InTheBackgroundNoFrameIsSteppedOrDrawn) {
    g_Host = &host();
    auto* updates = SceneObject::Create("watch")->AddComponent<FrameWatch>();
    DrawWatch draws;
    engine->SetRenderer(&draws);
    int pausing = 0;
    engine->applicationPausing.Add([&] { ++pausing; });

    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERBACKGROUND);
    std::atomic<bool> ended = false;
    bool wentAway = false;
    // The system brings the game back once the host has gone to the background.
    std::thread system([&] {
        while (!host().inBackground() && !ended) std::this_thread::yield();
        wentAway = host().inBackground();
        Push(SDL_APP_WILLENTERFOREGROUND);
        Push(SDL_APP_DIDENTERFOREGROUND);
    });
    const int64_t frames = host().Run(3);
    ended = true;
    system.join();
    engine->SetRenderer(nullptr);

    EXPECT_TRUE(wentAway);
    EXPECT_FALSE(host().inBackground());
    EXPECT_FALSE(host().audio().paused()) << "the sound goes on with the game";
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(updates->frames, 3);
    EXPECT_EQ(updates->inBackground, 0);
    EXPECT_EQ(draws.frames, 3);
    EXPECT_EQ(draws.inBackground, 0);
    // Once on going away, once when the run ends.
    EXPECT_EQ(pausing, 2);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// A hidden page runs no frame, so nothing that waits for one to read the queue ever happens: a
// looping sound would play on for as long as the page stays hidden.
TEST_F(SdlHostTest, TheSoundHoldsTheMomentTheAppGoesAwayAndGoesOnWhenItIsBack) {
    ASSERT_TRUE(host().audio().isOpen());
    engine->audio().Play(ObjectId{1, 1},
                         std::make_shared<AudioClip>("hum", 22050, std::vector<float>(2205, 0.1f)), 0.5f,
                         true);
    ASSERT_EQ(Mix_Playing(-1), 1);
    // SDL_mixer marks a paused channel with the tick count, which reads 0 (not paused) during SDL's
    // first millisecond.
    while (SDL_GetTicks() == 0) SDL_Delay(1);

    // As the page sends them when it is hidden; no frame follows.
    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERBACKGROUND);
    EXPECT_TRUE(host().audio().paused());
    EXPECT_EQ(Mix_Paused(-1), 1) << "the looping sound plays on";
    EXPECT_EQ(Mix_PausedMusic(), 1);

    Push(SDL_APP_WILLENTERFOREGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(host().Run(1), 1);
    EXPECT_FALSE(host().audio().paused());
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(SdlHostTest, LosingTheFocusLetsGoOfAHeldFinger) {
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.touchId = 1;
    touch.tfinger.fingerId = 4;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.5f;
    ASSERT_EQ(SDL_PushEvent(&touch), 1);
    host().Run(1);
    EXPECT_TRUE(engine->input().GetPointerDown());
    EXPECT_TRUE(engine->input().GetPointer());

    // The finger's own up never comes: another app took the screen.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&focus), 1);
    host().Run(1);
    EXPECT_TRUE(engine->input().GetPointerUp());
    EXPECT_FALSE(engine->input().GetPointer());

    // Touch works again.
    ASSERT_EQ(SDL_PushEvent(&touch), 1);
    host().Run(1);
    EXPECT_TRUE(engine->input().GetPointerDown());
    touch.type = SDL_FINGERUP;
    ASSERT_EQ(SDL_PushEvent(&touch), 1);
    host().Run(1);
    EXPECT_TRUE(engine->input().GetPointerUp());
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
