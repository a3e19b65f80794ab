/*
 * Tests how ScreenManager loads scenes behind a shield. A Single load plays the cover clip for
 * kShieldFrames frames, clears the screens if asked and starts loading; one frame later the
 * callback gets the component found and the view is uncovered. An Additive load skips the shield
 * and leaves the screens. The fixture registers small scenes that differ in cameras, markers or
 * failure, and collects callback results in loaded and errors in failures. The tests step exact
 * frame counts, because the order of these steps is what they check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/AsyncOperation.h"
#include "screens/ScreenTestSupport.h"

namespace ym {
namespace {

using test::SceneMarker;
using test::TestScreen;

// Without a parent the object becomes a root of the scene being built. Its name is what the tests
// later find in loaded.
SceneObject* Marked(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddComponent<SceneMarker>();
    return o;
}

void AddCamera(const std::string& name, Camera::ClearFlags flags) {
    SceneObject::Create(name)->AddComponent<Camera>()->setClearFlags(flags);
}

class SceneLoadTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SceneManager& scenes = engine->scenes();
        scenes.RegisterScene("Level", [](Scene&, std::string&) {
            AddCamera("Main Camera", Camera::ClearFlags::SolidColor);
            Marked("Yard");
            return true;
        });
        // No SceneMarker here, so a load that looks for one reports none.
        scenes.RegisterScene("Sky", [](Scene&, std::string&) {
            AddCamera("Main Camera", Camera::ClearFlags::Skybox);
            return true;
        });
        scenes.RegisterScene("Overlay", [](Scene&, std::string&) {
            AddCamera("Overlay Camera", Camera::ClearFlags::Depth);
            return true;
        });
        // The component looked for sits under both roots; the first root's wins.
        scenes.RegisterScene("TwoRoots", [](Scene&, std::string&) {
            // The inactive root is made first and also has a marker, yet the expected result is
            // Inner: inactive objects are passed over.
            SceneObject* hidden = Marked("Hidden");
            hidden->SetActive(false);
            Marked("Inner", SceneObject::Create("First"));
            Marked("Second");
            return true;
        });
        // Fails after making an object, so the failure comes from a scene that is already partly
        // built.
        scenes.RegisterScene("Broken", [](Scene&, std::string& error) {
            Marked("Half");
            error = "the yard has no rails";
            return false;
        });
        Manager();
        ScreenManager::SetLoadFailedHandler([this](const std::string& scene, const std::string& error) {
            failures.push_back(scene + ": " + error);
        });
    }

    template <class T = SceneMarker>
    void Load(const std::string& scene, LoadSceneMode mode, bool clear = true) {
        ScreenManager::Load<T>(
            scene, mode,
            [this](T* found) { loaded.push_back(found ? found->sceneObject().name() : std::string("none")); },
            clear);
    }
    static SceneObject& Background() { return FindFirst<ScreenManager>()->m_BackgroundCamera->sceneObject(); }

    std::vector<std::string> loaded;
    std::vector<std::string> failures;
};

TEST_F(SceneLoadTest, ASingleLoadCoversTheViewClearsTheScreensOldestFirstThenLoadsAndUncovers) {
    ScreenManager::Add<TestScreen>("Gift");
    ScreenManager::Add<TestScreen>("Shop");
    Load("Level", LoadSceneMode::Single);

    // Over every screen, and covering.
    EXPECT_EQ(CanvasObject().GetChild(CanvasObject().childCount() - 1), &SceneShield().sceneObject());
    EXPECT_EQ(SceneShield().currentClipName(), "ShieldShow");
    EXPECT_EQ(ScreenManager::asyncOperation(), nullptr);
    // One frame short of the full cover nothing may be destroyed yet, or the player would see the
    // screens vanish.
    Frames(kShieldFrames - 1);
    EXPECT_TRUE(test::ScreenEvents().empty());
    EXPECT_TRUE(SceneShieldCovers());
    EXPECT_EQ(ScreenManager::asyncOperation(), nullptr);

    // The screens go only once the cover is complete; then the load starts.
    Frame();
    // Each event carries the cover at the moment of destruction, and Gift, added first, goes
    // first.
    EXPECT_EQ(test::ScreenEvents(),
              (std::vector<std::string>{"destroyed Gift cover=1.00", "destroyed Shop cover=1.00"}));
    ASSERT_NE(ScreenManager::asyncOperation(), nullptr);
    EXPECT_FALSE(ScreenManager::asyncOperation()->isDone());
    EXPECT_TRUE(loaded.empty());

    Frame();
    EXPECT_TRUE(ScreenManager::asyncOperation()->isDone());
    EXPECT_EQ(loaded, std::vector<std::string>{"Yard"});
    EXPECT_EQ(SceneShield().currentClipName(), "ShieldHide");
    Frames(kShieldFrames);
    EXPECT_FLOAT_EQ(SceneShieldAlpha(), 0.0f);
    EXPECT_FALSE(SceneShieldCovers());
    EXPECT_EQ(CanvasChildren(), std::vector<std::string>{"Scene Shield"});
    // The manager lives on in the new scene.
    EXPECT_EQ(FindAll<ScreenManager>().size(), 1u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(SceneLoadTest, ASingleLoadCanKeepTheScreens) {
    ScreenManager::Add<TestScreen>("Gift");
    Load("Level", LoadSceneMode::Single, false);
    Frames(kShieldFrames + 2);
    EXPECT_EQ(loaded, std::vector<std::string>{"Yard"});
    EXPECT_TRUE(test::ScreenEvents().empty());
    EXPECT_EQ(test::ScreenManagerAccess::ScreenList().size(), 1u);
}

TEST_F(SceneLoadTest, AnAdditiveLoadLeavesTheScreensOpenAndTheViewUncovered) {
    ScreenManager::Add<TestScreen>("Gift");
    ScreenManager::Add<TestScreen>("Shop");
    // clear is true here and still has no effect, because the load is additive.
    Load("Level", LoadSceneMode::Additive, true);
    EXPECT_FALSE(SceneShield().isPlaying());
    ASSERT_NE(ScreenManager::asyncOperation(), nullptr);
    Frame();
    EXPECT_EQ(loaded, std::vector<std::string>{"Yard"});
    Frames(kShieldFrames * 2);
    EXPECT_FALSE(SceneShield().isPlaying());
    EXPECT_FLOAT_EQ(SceneShieldAlpha(), 0.0f);
    EXPECT_TRUE(test::ScreenEvents().empty());
    EXPECT_EQ(test::ScreenManagerAccess::ScreenList().size(), 2u);
}

TEST_F(SceneLoadTest, TheCallbackGetsTheComponentUnderTheFirstRootThatHasOneOrNone) {
    Load("TwoRoots", LoadSceneMode::Additive);
    // Level holds no TestScreen, so this callback gets null. Both loads finish in the same frame,
    // in the order they were asked for.
    Load<TestScreen>("Level", LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Inner", "none"}));
}

// backgroundAfterLoad is false when the scene's camera paints the whole view itself, by SolidColor
// or Skybox. A Depth camera leaves the old colours in place, so the background camera must stay
// on.
struct CameraCase {
    const char* scene;
    bool backgroundAfterLoad;
};

class SceneLoadCameras : public SceneLoadTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(SceneLoadCameras, OnlyASceneCameraThatClearsTheViewTurnsTheBackgroundOff) {
    EXPECT_TRUE(Background().activeSelf());
    Load(GetParam().scene, LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(Background().activeSelf(), GetParam().backgroundAfterLoad);

    // Any unload turns it back on; the depth-only scene that follows leaves it so.
    Load("Overlay", LoadSceneMode::Single);
    Frames(kShieldFrames + 1);
    EXPECT_TRUE(Background().activeSelf());
}

// The scene name becomes the suffix of the test name, so it must be unique in this list and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(ClearFlags, SceneLoadCameras,
                         ::testing::Values(CameraCase{"Overlay", true}, CameraCase{"Level", false},
                                           CameraCase{"Sky", false}),
                         [](const auto& param) { return std::string(param.param.scene); });

TEST_F(SceneLoadTest, AManagerMadeAfterASceneCameraTurnsItsBackgroundOffAtCreation) {
    // The old engine goes first; assigning the new one directly would build it while the old still
    // lived.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->log().setEcho(false);
    ScreenPrefabs::Register(engine->resources());
    AddCamera("Main Camera", Camera::ClearFlags::SolidColor);
    // There is no Manager() call: this static call brings the manager into being after the camera,
    // which is the order under test.
    ScreenManager::DestroyAll();
    EXPECT_FALSE(Background().activeSelf());
}

TEST_F(SceneLoadTest, ASecondLoadReplacesTheOperationAndBothRoutinesWaitForIt) {
    Load("Level", LoadSceneMode::Single);
    Frames(kShieldFrames);
    // A held copy, since the next Load replaces what asyncOperation() returns and first is still
    // checked afterwards.
    const std::shared_ptr<AsyncOperation> first = ScreenManager::asyncOperation();
    ASSERT_NE(first, nullptr);
    Load("TwoRoots", LoadSceneMode::Additive);
    const std::shared_ptr<AsyncOperation> second = ScreenManager::asyncOperation();
    EXPECT_NE(second, first);
    Frame();
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Yard", "Inner"}));
    EXPECT_EQ(SceneShield().currentClipName(), "ShieldHide");
}

// With N for kShieldFrames, counted from the first Load: the first load starts at frame N and ends
// at N + 1, while the second, asked for at N - 4, restarts the cover and starts loading at 2N - 4.
// Uncovering at N + 1 would expose the scene change that is still to come.
TEST_F(SceneLoadTest, AFinishedLoadLeavesTheViewCoveredWhileAnotherStillWaitsForItsCover) {
    Load("Level", LoadSceneMode::Single);
    Frames(kShieldFrames - 4);
    Load("Sky", LoadSceneMode::Single);  // covers again from its own start
    Frames(4);
    const std::shared_ptr<AsyncOperation> first = ScreenManager::asyncOperation();
    ASSERT_NE(first, nullptr);
    Frame();
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(loaded, std::vector<std::string>{"Yard"});
    EXPECT_EQ(SceneShield().currentClipName(), "ShieldShow");

    Frames(kShieldFrames - 5);  // the second load's cover is complete: it starts
    EXPECT_NE(ScreenManager::asyncOperation(), first);
    EXPECT_TRUE(SceneShieldCovers());
    EXPECT_FLOAT_EQ(SceneShieldAlpha(), 1.0f);
    Frame();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Yard", "none"}));
    EXPECT_EQ(engine->scenes().activeScene().name(), "Sky");
    EXPECT_EQ(SceneShield().currentClipName(), "ShieldHide");
    Frames(kShieldFrames + 1);
    EXPECT_FALSE(SceneShieldCovers());
}

// error is the exact text the failure handler must get: Nowhere was never registered, while Broken
// reports its own reason.
struct FailureCase {
    const char* scene;
    const char* error;
};

class SceneLoadFailure : public SceneLoadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SceneLoadFailure, UncoversTheViewLogsAndCallsTheFailureHook) {
    ScreenManager::Add<TestScreen>("Gift");
    Load(GetParam().scene, LoadSceneMode::Single);
    Frames(kShieldFrames + 1);
    EXPECT_TRUE(ScreenManager::asyncOperation()->failed());
    // The callback still runs on failure, with null, so a caller waiting for it is not left
    // hanging.
    EXPECT_EQ(loaded, std::vector<std::string>{"none"});
    EXPECT_EQ(failures, std::vector<std::string>{std::string(GetParam().scene) + ": " + GetParam().error});
    bool logged = false;
    for (const std::string& line : LogLines(LogSink::Level::Error))
        logged = logged ||
                 line.find(std::string("ScreenManager: scene \"") + GetParam().scene) != std::string::npos;
    EXPECT_TRUE(logged);

    EXPECT_EQ(SceneShield().currentClipName(), "ShieldHide");
    // A failed load must also take the shield away, or the player would be left with a covered
    // view.
    Frames(kShieldFrames + 1);
    EXPECT_FALSE(SceneShieldCovers());
    EXPECT_FALSE(SceneShield().isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneLoadFailure,
                         ::testing::Values(FailureCase{"Nowhere", "no scene named \"Nowhere\""},
                                           FailureCase{"Broken", "the yard has no rails"}),
                         [](const auto& param) { return std::string(param.param.scene); });

TEST_F(SceneLoadTest, TheSceneLoadingScreenShowsOverTheShieldDuringSingleLoadsAndIsReused) {
    // The fourth argument names the loading screen. The manager already exists from SetUp, so the
    // setting has to work on a running manager.
    ScreenManager::Set({0, 0, 0, 0.8f}, "Screens", "Animations", "SceneLoading");
    Load("Level", LoadSceneMode::Single);
    Frames(kShieldFrames);
    SceneObject* loading = CanvasObject().GetChild(CanvasObject().childCount() - 1);
    ASSERT_EQ(loading->name(), "SceneLoading");
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(CanvasObject().GetChild(CanvasObject().childCount() - 2), &SceneShield().sceneObject());

    Frame();  // loaded
    EXPECT_TRUE(loading->activeSelf());
    Frame();  // one frame more
    EXPECT_FALSE(loading->activeSelf());

    Load("Sky", LoadSceneMode::Single);
    Frames(kShieldFrames);
    // The same object again, not a second copy: it was only deactivated in between.
    EXPECT_EQ(CanvasObject().GetChild(CanvasObject().childCount() - 1), loading);
    EXPECT_TRUE(loading->activeSelf());
    Frames(2);
    EXPECT_FALSE(loading->activeSelf());

    // An additive load never shows it.
    Load("TwoRoots", LoadSceneMode::Additive);
    EXPECT_FALSE(loading->activeSelf());
    Frames(3);
    EXPECT_FALSE(loading->activeSelf());
    // true counts inactive objects too, so a hidden duplicate would be found here.
    EXPECT_EQ(FindAll<TestScreen>(true).size(), 1u);
}

}  // namespace
}  // namespace ym
