/*
 * Drives ScreenManager through its static calls and checks the stack of open screens it keeps on
 * one canvas. A test opens screens from the registered templates, steps frames of 1/64 s, then
 * compares the list of open screens, the order of the canvas children and the clip being played.
 * The list and the objects on the canvas need not agree: a closing screen leaves the list at once
 * but stays on view until its hide clip ends, and its shield outlives it by a fade. Frame counts
 * are therefore part of what is checked, and an extra step between two checks can break a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "screens/ScreenController.h"
#include "screens/ScreenTestSupport.h"

namespace ym {
namespace {

using test::TestScreen;

class ScreenStackTest : public test::ScreenTest {
protected:
    // The base class has to run first, because it registers the templates from which Manager()
    // makes the manager. Manager() also steps a frame, so tests begin with a manager that has
    // already started.
    void SetUp() override {
        ScreenTest::SetUp();
        Manager();
    }

    // A failed open is reported with EXPECT, since gtest's ASSERT macros cannot be used in a
    // function that returns a value. The null pointer is still returned, so a caller that goes on
    // to use it will crash.
    TestScreen* Open(const std::string& name) {
        TestScreen* screen = ScreenManager::Add<TestScreen>(name);
        EXPECT_NE(screen, nullptr) << name;
        return screen;
    }
    // Opens a screen and lets its show clip play out.
    TestScreen* OpenShown(const std::string& name) {
        TestScreen* screen = Open(name);
        // The show clip starts in the fourth frame and is over by the 25th, so 30 frames leave a
        // margin.
        Frames(30);
        return screen;
    }
    // Copies the references to plain pointers, oldest screen first, so that the list can be
    // compared with an expected vector.
    static std::vector<Component*> ListNow() {
        std::vector<Component*> out;
        for (const Ref<Component>& s : List()) out.push_back(s.get());
        return out;
    }
    // The screen templates carry no UnscaledAnimation, so this relies on opening the screen having
    // added one.
    static UnscaledAnimation& Player(Component* screen) { return *screen->GetComponent<UnscaledAnimation>(); }
    // The link to the shield sits on the screen itself, so fetch the shield before the screen is
    // destroyed.
    static SceneObject* ShieldOf(Component* screen) {
        return screen->GetComponent<ScreenController>()->shield();
    }
    // The queued key takes effect in the frame that follows, so a press always costs one frame,
    // which also counts towards hide clips already running.
    void BackKey() {
        engine->input().QueueBackKey();
        Frame();
    }
};

TEST_F(ScreenStackTest, TheManagerIsMadeFromItsTemplateOnFirstUseAndSurvivesSceneLoads) {
    ScreenManager* manager = FindFirst<ScreenManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->sceneObject().name(), "ScreenManager");
    // Survival is checked through the scene the manager's object belongs to, the keep-alive one.
    EXPECT_EQ(manager->sceneObject().scene(), &engine->scenes().keepAliveScene());
    EXPECT_EQ(FindAll<ScreenManager>().size(), 1u);
    EXPECT_EQ(manager->m_Canvas->sortingOrder(), ScreenPrefabs::kCanvasSortingOrder);
    EXPECT_EQ(manager->m_ScreenPath, "Screens");
    EXPECT_EQ(manager->m_ScreenAnimationPath, "Animations");
    EXPECT_TRUE(manager->m_LoadingName.empty());
    EXPECT_TRUE(manager->m_SceneLoadingName.empty());
    EXPECT_FALSE(SceneShieldCovers());
    EXPECT_FLOAT_EQ(SceneShieldAlpha(), 0.0f);
}

TEST_F(ScreenStackTest, AddPutsAShieldThenTheScreenOnTheCanvasAndTheScreenOnTop) {
    TestScreen* shop = Open("Shop");
    TestScreen* gift = Open("Gift");

    // Children run from back to front: 0 is the scene shield, 1 and 2 are Shop's shield and Shop,
    // 3 and 4 are Gift's. A shield directly before its screen lies over the older screens but
    // under its own.
    EXPECT_EQ(CanvasChildren(),
              (std::vector<std::string>{"Scene Shield", "Screen Shield", "Shop", "Screen Shield", "Gift"}));
    EXPECT_EQ(ListNow(), (std::vector<Component*>{shop, gift}));
    EXPECT_EQ(&gift->sceneObject(), CanvasObject().GetChild(4));

    // Placed to fill the canvas, whatever the template's own placement.
    RectTransform* rect = gift->GetComponent<RectTransform>();
    // The template stands at (3, 4, 0) with a size delta of -40, so zeros mean that both were
    // reset. Its scale of 2 is left out here because the show clip sets the scale from the start.
    EXPECT_EQ(gift->sceneObject().localPosition(), Vec3(0.0f));
    EXPECT_EQ(rect->sizeDelta(), Vec2(0.0f));

    ScreenController* controller = gift->GetComponent<ScreenController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->screen(), gift);
    EXPECT_EQ(controller->shield(), CanvasObject().GetChild(3));
    EXPECT_EQ(controller->showAnimation(), "ScaleShow");
    EXPECT_EQ(controller->hideAnimation(), "ScaleHide");

    SceneObject* shield = controller->shield();
    EXPECT_EQ(shield->GetComponent<Image>()->color(), Vec4(0.0f, 0.0f, 0.0f, 0.8f));
    EXPECT_TRUE(shield->GetComponent<UnscaledAnimation>()->isPlaying());
    EXPECT_EQ(shield->GetComponent<UnscaledAnimation>()->currentClipName(), "ShieldShow");
    // The fade takes 16 frames to reach its last pose and the player ends it one frame later.
    // Alpha must still be 1 after that, and the image colour keeps its own 0.8, because the fade
    // works on the CanvasGroup.
    Frames(kShieldFrames + 1);
    EXPECT_FLOAT_EQ(shield->GetComponent<CanvasGroup>()->alpha(), 1.0f);
    EXPECT_EQ(shield->GetComponent<Image>()->color(), Vec4(0.0f, 0.0f, 0.0f, 0.8f));
}

TEST_F(ScreenStackTest, TheShowClipPosesAtOnceAndStartsInTheFourthFrameEvenWhenTheGameIsPaused) {
    Time::setTimeScale(0.0f);
    TestScreen* gift = Open("Gift");
    SceneObject& object = gift->sceneObject();
    // Read before a single frame has run: the first pose has to be in place during the three
    // waiting frames, or the screen would flash at another size.
    EXPECT_FLOAT_EQ(object.localScale().x, 0.6f);
    Frames(3);
    EXPECT_FALSE(Player(gift).isPlaying());
    // This fourth frame starts the clip, and the scale first grows in the fifth. With a time scale
    // of 0, movement at all shows that the clip runs on real time.
    Frame();
    EXPECT_TRUE(Player(gift).isPlaying());
    EXPECT_EQ(Player(gift).currentClipName(), "ScaleShow");
    Frame();
    EXPECT_GT(object.localScale().x, 0.6f);
    Frames(20);
    EXPECT_FALSE(Player(gift).isPlaying());
    EXPECT_FLOAT_EQ(object.localScale().x, 1.0f);
}

TEST_F(ScreenStackTest, AMissingTemplateOpensNothingAndLeavesNoShield) {
    EXPECT_EQ(ScreenManager::Add<TestScreen>("Nowhere"), nullptr);
    // A template whose root lacks the type asked for.
    EXPECT_EQ(ScreenManager::Add<test::Absent>("Gift"), nullptr);
    // Destroyed objects go at the end of a frame, so the canvas is read after one.
    Frame();
    EXPECT_EQ(CanvasChildren(), std::vector<std::string>{"Scene Shield"});
    EXPECT_TRUE(List().empty());
    // One error for each of the two failed calls.
    EXPECT_EQ(LogLines(LogSink::Level::Error).size(), 2u);
}

TEST_F(ScreenStackTest, CloseHidesWithTheHideClipThenDestroysAndCallsBack) {
    TestScreen* gift = OpenShown("Gift");
    // A Ref turns false once its object is gone, whereas the plain pointer would dangle.
    const Ref<SceneObject> object(gift->sceneObject());
    const Ref<SceneObject> shield(ShieldOf(gift));
    std::vector<std::string> calls;
    // Records the object's state at the moment of the call. The expected "destroying" means that
    // destruction is requested first and the callback runs in the same frame, before the object
    // goes.
    ScreenManager::Close([&] { calls.push_back(object && object->isDestroying() ? "destroying" : "alive"); });

    // No longer open, but still shown while it hides.
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Player(gift).currentClipName(), "ScaleHide");
    // 15 frames are 15/64 s, just short of 0.25 s; the 16th reaches it.
    Frames(kShieldFrames - 1);  // ScaleHide lasts 0.25 s
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(object);
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"destroying"});
    EXPECT_FALSE(object);

    // Then its shield fades out and goes.
    ASSERT_TRUE(shield);
    EXPECT_EQ(shield->GetComponent<UnscaledAnimation>()->currentClipName(), "ShieldHide");
    // The shield's clip begins when the screen goes. Its alpha reaches 0 after 16 frames, and the
    // shield is destroyed one frame later, when the player reports the end.
    Frames(kShieldFrames);
    EXPECT_TRUE(shield);
    EXPECT_FLOAT_EQ(shield->GetComponent<CanvasGroup>()->alpha(), 0.0f);
    Frame();
    EXPECT_FALSE(shield);
}

TEST_F(ScreenStackTest, CloseWithAnotherHideClipUsesItAndAddsWhatItNeeds) {
    TestScreen* gift = OpenShown("Gift");
    const Ref<SceneObject> object(gift->sceneObject());
    int calls = 0;
    ScreenManager::Close([&] { ++calls; }, "FadeHide");
    EXPECT_EQ(Player(gift).currentClipName(), "FadeHide");
    // The template has no CanvasGroup, and a fade needs one to act on, so it must have been added
    // to the screen.
    ASSERT_NE(gift->GetComponent<CanvasGroup>(), nullptr);
    Frames(kShieldFrames - 1);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(gift->GetComponent<CanvasGroup>()->alpha(), 0.0f);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(object);
}

TEST_F(ScreenStackTest, ClosingWithAnEmptyListDoesNothingEvenForALiveScreen) {
    ScreenManager::Close();
    TestScreen* gift = OpenShown("Gift");
    // Takes the screen off the list and leaves the object alive, which sets up a live screen with
    // an empty list.
    ScreenManager::RemoveScreen(gift);
    ASSERT_TRUE(List().empty());

    bool called = false;
    ScreenManager::Close(gift, [&] { called = true; });
    // Well beyond the 16 frames a hide takes, so a late callback would be noticed.
    Frames(40);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Player(gift).isPlaying());
    EXPECT_FALSE(gift->isDestroying());
}

TEST_F(ScreenStackTest, AGivenScreenIsClosedEvenWhenItIsNotInTheList) {
    TestScreen* gift = OpenShown("Gift");
    TestScreen* shop = OpenShown("Shop");
    ScreenManager::RemoveScreen(gift);
    const Ref<SceneObject> object(gift->sceneObject());
    ScreenManager::Close(gift);
    // The difference from the empty-list case is Shop: with something in the list, the given
    // screen is closed though it is not listed itself, and Shop is left alone.
    EXPECT_EQ(ListNow(), std::vector<Component*>{shop});
    Frames(kShieldFrames);
    EXPECT_FALSE(object);
}

TEST_F(ScreenStackTest, AHideClipFoundNowhereDestroysTheScreenAfterAZeroSecondWait) {
    TestScreen* gift = OpenShown("Gift");
    const Ref<SceneObject> object(gift->sceneObject());
    bool called = false;
    // The clip is looked up under the animation path, hence "Animations/Vanish" in the warning. A
    // missing clip must not block closing, so the screen goes and the callback runs in the next
    // frame.
    ScreenManager::Close([&] { called = true; }, "Vanish");
    EXPECT_EQ(LogLines(LogSink::Level::Warning),
              std::vector<std::string>{"Animation Clip not found: Animations/Vanish"});
    Frame();
    EXPECT_TRUE(called);
    EXPECT_FALSE(object);
}

TEST_F(ScreenStackTest, ClosingWhileTheShowClipWaitsKeepsTheHideClip) {
    TestScreen* gift = Open("Gift");
    Frame();
    ScreenManager::Close();
    // Seven frames since opening, so a show clip still pending would have replaced the hide clip
    // by now. The hide clip needs 16, so the screen and its player still exist.
    Frames(6);  // past the frame in which the show clip would have started
    EXPECT_EQ(Player(gift).currentClipName(), "ScaleHide");
}

TEST_F(ScreenStackTest, DestroyTakesTheTopScreenAtOnceAndItsShieldFadesAfterIt) {
    TestScreen* shop = OpenShown("Shop");
    TestScreen* gift = OpenShown("Gift");
    const Ref<SceneObject> object(gift->sceneObject());
    const Ref<SceneObject> shield(ShieldOf(gift));

    ScreenManager::Destroy();
    // The list follows the destruction itself, at the end of the frame.
    EXPECT_EQ(ListNow(), (std::vector<Component*>{shop, gift}));
    Frame();
    EXPECT_FALSE(object);
    EXPECT_EQ(ListNow(), std::vector<Component*>{shop});
    ASSERT_TRUE(shield);
    EXPECT_EQ(shield->GetComponent<UnscaledAnimation>()->currentClipName(), "ShieldHide");
    Frames(kShieldFrames);
    EXPECT_TRUE(shield);
    Frame();
    EXPECT_FALSE(shield);

    // A screen given by name of its component; one already gone is ignored.
    const Ref<SceneObject> shopObject(shop->sceneObject());
    ScreenManager::Destroy(shop);
    // Both calls come before the frame ends, while the pointer is still valid; the second finds
    // the object already being destroyed.
    ScreenManager::Destroy(shop);
    Frame();
    EXPECT_FALSE(shopObject);
    EXPECT_TRUE(List().empty());
    ScreenManager::Destroy();
    Frame();
}

TEST_F(ScreenStackTest, DestroyAllGoesFromTheOldestScreenUp) {
    Open("Gift");
    Open("Shop");
    Open("Map");
    ScreenManager::DestroyAll();
    // Unlike Destroy(), which leaves the list to change when the object goes, this empties it
    // right away.
    EXPECT_TRUE(List().empty());
    Frame();
    // Events are noted in OnDestroy, so their order is the order of destruction. The cover value
    // is the scene shield's alpha cut to four characters, 0.00 while it is clear.
    EXPECT_EQ(test::ScreenEvents(),
              (std::vector<std::string>{"destroyed Gift cover=0.00", "destroyed Shop cover=0.00",
                                        "destroyed Map cover=0.00"}));
}

TEST_F(ScreenStackTest, TheBackKeyClosesTheTopScreenThenTheOneBelowThenNothing) {
    TestScreen* gift = OpenShown("Gift");
    TestScreen* shop = OpenShown("Shop");

    BackKey();
    EXPECT_EQ(ListNow(), std::vector<Component*>{gift});
    EXPECT_EQ(Player(shop).currentClipName(), "ScaleHide");
    EXPECT_FALSE(shop->isDestroying());

    // While the upper one still hides, the next press reaches the one below.
    BackKey();
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Player(gift).currentClipName(), "ScaleHide");

    // Both screens are still hiding but the list is empty, so this press finds nothing to close.
    // Its frame and the 16 after it bring both hide clips to their ends, Shop first as it was
    // closed one frame earlier.
    BackKey();
    Frames(kShieldFrames);
    EXPECT_EQ(test::ScreenEvents(),
              (std::vector<std::string>{"destroyed Shop cover=0.00", "destroyed Gift cover=0.00"}));
    BackKey();
    EXPECT_TRUE(LogLines(LogSink::Level::Error).empty());
}

TEST_F(ScreenStackTest, SetStoresTheFiveValuesAndTheNextShieldTakesTheColour) {
    ScreenManager::Set({0.2f, 0.3f, 0.4f, 0.5f}, "Menus", "Clips", "SceneLoading", "Loading");
    ScreenManager* manager = FindFirst<ScreenManager>();
    EXPECT_EQ(manager->m_ScreenShieldColor, Vec4(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_EQ(manager->m_ScreenPath, "Menus");
    EXPECT_EQ(manager->m_ScreenAnimationPath, "Clips");
    EXPECT_EQ(manager->m_SceneLoadingName, "SceneLoading");
    EXPECT_EQ(manager->m_LoadingName, "Loading");

    // Screens are now looked up under "Menus", so the templates registered under "Screens" no
    // longer serve.
    engine->resources().RegisterPrefab("Menus/Gift", ScreenTemplate("Gift"));
    TestScreen* gift = Open("Gift");
    EXPECT_EQ(ShieldOf(gift)->GetComponent<Image>()->color(), Vec4(0.2f, 0.3f, 0.4f, 0.5f));
    // Clips come from the second folder; no warning for that.
    EXPECT_TRUE(gift->GetComponent<Animation>()->HasClip("ScaleShow"));
    EXPECT_TRUE(LogLines(LogSink::Level::Warning).empty());
}

TEST_F(ScreenStackTest, AddToCanvasMakesTheObjectFillTheCanvas) {
    SceneObject* panel = SceneObject::Create("Panel");
    RectTransform* rect = panel->AddComponent<RectTransform>();
    // Size, position and scale all start away from the expected results, so each check proves a
    // reset.
    rect->setSizeDelta({200.0f, 100.0f});
    panel->setLocalPosition({10.0f, 20.0f, 30.0f});
    panel->setLocalScale(Vec3(0.5f));
    ScreenManager::AddToCanvas(panel);
    EXPECT_EQ(panel->parent(), &CanvasObject());
    EXPECT_EQ(panel->localPosition(), Vec3(0.0f));
    EXPECT_EQ(panel->localScale(), Vec3(1.0f));
    EXPECT_EQ(rect->sizeDelta(), Vec2(0.0f));
    // An object added this way is not a screen of the stack, so closing by list order does not
    // reach it.
    EXPECT_TRUE(List().empty());
}

TEST_F(ScreenStackTest, TheLoadingScreenIsOffWithoutANameAndOtherwiseMadeOnceAndToggled) {
    // Hiding before a loading screen exists must be harmless.
    ScreenManager::Loading(false);
    ScreenManager::Loading(true);
    EXPECT_EQ(CanvasChildren(), std::vector<std::string>{"Scene Shield"});

    ScreenManager::Set({0, 0, 0, 0.8f}, "Screens", "Animations", "", "Loading");
    Open("Gift");
    ScreenManager::Loading(true);
    SceneObject* loading = CanvasObject().GetChild(CanvasObject().childCount() - 1);
    EXPECT_EQ(loading->name(), "Loading");
    EXPECT_TRUE(loading->activeSelf());
    // Gift alone is counted. The loading screen stays out of the list, which is why DestroyAll
    // below spares it.
    EXPECT_EQ(ListNow().size(), 1u);

    ScreenManager::Loading(false);
    EXPECT_FALSE(loading->activeSelf());
    Open("Shop");
    ScreenManager::DestroyAll();
    Frame();
    ScreenManager::Loading(true);
    // The same object as before, and last again although Shop and its shield were added after it:
    // showing it moves it to the front.
    EXPECT_EQ(CanvasObject().GetChild(CanvasObject().childCount() - 1), loading);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(FindAll<TestScreen>(true).size(), 1u);  // only the loading screen's component is left
}

TEST_F(ScreenStackTest, ASecondManagerDestroysItselfAndTheFirstStays) {
    ScreenManager* first = FindFirst<ScreenManager>();
    SceneObject* second = Instantiate(ScreenPrefabs::ScreenManagerTemplate());
    const Ref<SceneObject> secondRef(second);
    // The duplicate gives itself up during Instantiate, before a frame runs.
    EXPECT_TRUE(second->isDestroying());
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(FindAll<ScreenManager>(true), std::vector<ScreenManager*>{first});
    TestScreen* gift = Open("Gift");
    // Neither the making nor the end of the second manager may disturb the shared instance, so new
    // screens still land on the first one's canvas.
    EXPECT_EQ(gift->sceneObject().parent(), &first->m_Canvas->sceneObject());
}

TEST_F(ScreenStackTest, ANewEngineStartsWithoutAManager) {
    Open("Gift");
    // The old engine is torn down before the new one is built; a plain assignment would have both
    // alive for a moment.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->log().setEcho(false);
    EXPECT_EQ(ScreenManager::asyncOperation(), nullptr);
    // Templates belong to an engine's resources, so the new engine needs them registered again.
    ScreenPrefabs::Register(engine->resources());
    engine->resources().RegisterPrefab("Screens/Gift", ScreenTemplate("Gift"));
    EXPECT_EQ(FindFirst<ScreenManager>(true), nullptr);
    ScreenManager::RemoveScreen(nullptr);  // makes no manager
    EXPECT_EQ(FindFirst<ScreenManager>(true), nullptr);

    TestScreen* gift = Open("Gift");
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(FindAll<ScreenManager>(true).size(), 1u);
    // Gift from the first engine must not linger in the list.
    EXPECT_EQ(ListNow(), std::vector<Component*>{gift});
}

}  // namespace
}  // namespace ym
