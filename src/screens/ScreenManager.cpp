/*
 * Keeps one stack of modal screens, two loading screens and the scene loads behind a single
 * manager that is made on demand. Opening a screen builds its shield, then the screen, stores what
 * closing will need in a ScreenController and starts the show clip. Closing takes the screen off
 * the list at once, plays the hide clip and destroys the object when the clip's length has passed;
 * ScreenController::OnDestroy then calls back into RemoveScreen and fades the shield. Scene loads
 * run as coroutines that share one operation, a load count and a cover flag, so overlapping loads
 * uncover the view when the count reaches zero.
 */
#include "screens/ScreenManager.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/core/Find.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Resources.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/AnimationPosition.h"
#include "screens/ScreenController.h"
#include "screens/UnscaledAnimation.h"

namespace ym {

namespace {

// Adds the one slash itself, so folders are given without a trailing one: "Screens" and "Shop"
// give "Screens/Shop".
std::string Join(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

enum class ExtraComponent { None, CanvasGroup, AnimationPosition };

// The component a known screen clip needs on the screen (names matched exactly).
ExtraComponent ExtraFor(const std::string& clip) {
    if (clip == "FadeShow" || clip == "FadeHide") return ExtraComponent::CanvasGroup;
    static const char* const kSides[] = {"LeftShow", "LeftHide", "RightShow",  "RightHide",
                                         "TopShow",  "TopHide",  "BottomShow", "BottomHide"};
    for (const char* side : kSides)
        if (clip == side) return ExtraComponent::AnimationPosition;
    // The default clips ScaleShow and ScaleHide end up here, and so does an empty name.
    return ExtraComponent::None;
}

}  // namespace

// A plain pointer that owns nothing: instance() or OnCreate sets it, and OnDestroy or the
// destructor clears it, whichever runs first.
ScreenManager* ScreenManager::m_Instance = nullptr;
std::shared_ptr<AsyncOperation> ScreenManager::m_AsyncOperation;

ScreenManager::~ScreenManager() {
    // Also covers a manager that was taken as the instance but never created (see instance()).
    if (m_Instance == this) {
        m_Instance = nullptr;
        m_AsyncOperation.reset();
    }
}

// --- The instance and its life ---

ScreenManager* ScreenManager::instance() {
    if (m_Instance) return m_Instance;
    PrefabRef prefab = Resources::Prefab(kTemplatePath);
    if (!prefab) {
        Log::Error(std::string("ScreenManager: no template at \"") + kTemplatePath + "\"");
        return nullptr;
    }
    SceneObject* root = prefab->Instantiate(nullptr);
    // Made inside someone else's creation batch, its creation waits; it is the instance already.
    if (!m_Instance && root) m_Instance = root->GetComponent<ScreenManager>();
    if (!m_Instance)
        Log::Error(std::string("ScreenManager: the template \"") + kTemplatePath + "\" has no manager");
    // Still null after either error, so callers test the result and do nothing without a manager;
    // Add then returns nullptr.
    return m_Instance;
}

void ScreenManager::OnCreate() {
    // instance() may have stored this very object already, so only a different manager makes this
    // one a surplus copy.
    if (m_Instance && m_Instance != this) {
        // A later copy (one placed in a scene, say): the first manager stays.
        ym::Destroy(&sceneObject());
        return;
    }
    m_Instance = this;
    sceneObject().SetKeepAlive();
    sceneObject().setName("ScreenManager");
    SceneManager& scenes = SceneManager::Current();
    scenes.sceneLoaded.Add<&ScreenManager::OnSceneLoaded>(this);
    scenes.sceneUnloaded.Add<&ScreenManager::OnSceneUnloaded>(this);
    // The scenes loaded before the handlers were added raised no event here, so their cameras are
    // checked once by hand.
    SetupCameras();
}

void ScreenManager::OnDestroy() {
    // A surplus copy never subscribed, and it must not clear the pointer or the operation of the
    // manager that stays.
    if (m_Instance != this) return;
    m_Instance = nullptr;
    m_AsyncOperation.reset();
    SceneManager& scenes = SceneManager::Current();
    scenes.sceneLoaded.Remove<&ScreenManager::OnSceneLoaded>(this);
    scenes.sceneUnloaded.Remove<&ScreenManager::OnSceneUnloaded>(this);
}

void ScreenManager::OnUpdate() {
    // The back key closes the top screen; it never leaves the level.
    if (Input::GetKeyDown(KeyCode::Escape)) CloseScreen({}, std::nullopt);
}

// Switches the background camera's object off when another enabled camera clears the view with a
// skybox or a colour. It never switches it back on; OnSceneUnloaded does that, and the next load
// decides again.
void ScreenManager::SetupCameras() {
    Camera* background = m_BackgroundCamera.get();
    m_Cameras.clear();
    FindAll(m_Cameras);
    for (Camera* camera : m_Cameras) {
        if (camera == background || !camera->enabled()) continue;
        const Camera::ClearFlags flags = camera->clearFlags();
        if (flags == Camera::ClearFlags::Skybox || flags == Camera::ClearFlags::SolidColor) {
            // A scene camera clears the view itself; the background would only be drawn over.
            if (background) background->sceneObject().SetActive(false);
            break;
        }
    }
    // A scene unload can destroy these cameras, so no raw pointer is kept between calls; clear()
    // leaves the capacity for the next search.
    m_Cameras.clear();
}

void ScreenManager::OnSceneLoaded(Scene& scene, LoadSceneMode) {
    SetupCameras();
    // Read by the completion callback in CoLoadScene, which finds the new scene through this
    // handle.
    m_LastLoadedScene = scene.handle();
}

void ScreenManager::OnSceneUnloaded(Scene&) {
    // The scene that went may have held the camera that made the background needless.
    if (Camera* background = m_BackgroundCamera.get()) background->sceneObject().SetActive(true);
}

// --- Static operations ---

void ScreenManager::Set(const Vec4& screenShieldColor, std::string screenPath,
                        std::string screenAnimationPath, std::string sceneLoadingName,
                        std::string loadingName) {
    if (ScreenManager* m = instance())
        m->Setup(screenShieldColor, std::move(screenPath), std::move(screenAnimationPath),
                 std::move(sceneLoadingName), std::move(loadingName));
}

void ScreenManager::AddToCanvas(SceneObject* object) {
    if (ScreenManager* m = instance()) m->AddScreenToCanvas(object);
}

void ScreenManager::Close(OnScreenClosed onScreenClosed, std::optional<std::string> hideAnimation) {
    if (ScreenManager* m = instance()) m->CloseScreen(std::move(onScreenClosed), std::move(hideAnimation));
}

void ScreenManager::Close(Component* screen, OnScreenClosed onScreenClosed,
                          std::optional<std::string> hideAnimation) {
    if (ScreenManager* m = instance())
        m->CloseScreen(screen, std::move(onScreenClosed), std::move(hideAnimation));
}

// Inside the class this name hides the free function, so destroying an object is written
// ym::Destroy in these methods.
void ScreenManager::Destroy() {
    if (ScreenManager* m = instance()) m->DestroyScreen();
}

void ScreenManager::Destroy(Component* screen) {
    if (ScreenManager* m = instance()) m->DestroyScreen(screen);
}

void ScreenManager::DestroyAll() {
    if (ScreenManager* m = instance()) m->ClearAllScreen();
}

void ScreenManager::Loading(bool isShow) {
    if (ScreenManager* m = instance()) m->ShowLoading(isShow);
}

void ScreenManager::RemoveScreen(Component* screen) {
    // Without a manager there is no list; screens that go down with it must not make a new one.
    if (m_Instance) m_Instance->RemoveScreenFromList(screen);
}

// Holds one handler: a new one replaces the last, and an empty one turns the report off, since it
// is tested before the call.
void ScreenManager::SetLoadFailedHandler(OnLoadFailed handler) {
    if (ScreenManager* m = instance()) m->m_LoadFailedHandler = std::move(handler);
}

// --- Instance operations ---

void ScreenManager::Setup(const Vec4& screenShieldColor, std::string screenPath,
                          std::string screenAnimationPath, std::string sceneLoadingName,
                          std::string loadingName) {
    // These values are read when next needed: shields already made keep their colour, and a
    // loading screen already made stays in use whatever name is set here.
    m_ScreenShieldColor = screenShieldColor;
    m_ScreenPath = std::move(screenPath);
    m_ScreenAnimationPath = std::move(screenAnimationPath);
    m_SceneLoadingName = std::move(sceneLoadingName);
    m_LoadingName = std::move(loadingName);
}

// The lookup is RootComponent<T> passed as a function pointer, which keeps this body out of the
// template. AddScreen may cast the result back to T because the lookup returned a T.
Component* ScreenManager::OpenScreen(const std::string& screenName, const std::string& showAnimation,
                                     const std::string& hideAnimation, ScreenLookup lookup) {
    Canvas* canvas = m_Canvas.get();
    const std::string path = Join(m_ScreenPath, screenName);
    PrefabRef prefab = Resources::Prefab(path);
    if (!prefab || !canvas) {
        Log::Error(canvas ? "ScreenManager: no screen template at \"" + path + "\""
                          : std::string("ScreenManager: no canvas to open \"") + path + "\" on");
        return nullptr;
    }

    // Made first, so that it lies below the screen.
    SceneObject* shield = CreateShield();
    SceneObject* object = prefab->Instantiate(&canvas->sceneObject());
    Component* screen = object ? lookup(*object) : nullptr;
    if (!screen) {
        Log::Error("ScreenManager: the screen template \"" + path +
                   "\" has no component of the type asked for at its root");
        // The shield is not yet tied to a controller that would take it down, so both objects are
        // removed by hand.
        ym::Destroy(object);
        ym::Destroy(shield);
        return nullptr;
    }
    object->setName(screenName);
    AddScreenToCanvas(object);

    ScreenController* controller = AddScreenController(screen);
    controller->setScreen(screen);
    // Null when the shield could not be made; the screen then opens without one, and
    // ScreenController::OnDestroy skips it.
    controller->setShield(shield);
    controller->setShowAnimation(showAnimation);
    controller->setHideAnimation(hideAnimation);

    // The hide clip is fetched now as well, so a missing one is already warned about when the
    // screen opens.
    AddAnimations(screen, {showAnimation, hideAnimation});
    // Posed at the show clip's first frame now; the clip moves four frames later.
    PlayAnimation(screen, showAnimation, 4, false, {});
    // List order is stack order: the back is the top screen, the front the oldest.
    m_ScreenList.emplace_back(screen);
    return screen;
}

void ScreenManager::AddScreenToCanvas(SceneObject* object) {
    Canvas* canvas = m_Canvas.get();
    if (!object || !canvas) return;
    // A loading screen arrives here without a parent, while OpenScreen's object is already on the
    // canvas. Position and scale are relative to the parent, so they are set after it.
    object->SetParent(&canvas->sceneObject(), false);
    object->setLocalPosition(Vec3(0.0f));
    object->setLocalScale(Vec3(1.0f));
    if (RectTransform* rect = object->GetComponent<RectTransform>()) rect->setSizeDelta(Vec2(0.0f));
}

SceneObject* ScreenManager::CreateShield() {
    Canvas* canvas = m_Canvas.get();
    PrefabRef prefab = Resources::Prefab(kShieldPath);
    if (!prefab || !canvas) {
        Log::Error(std::string("ScreenManager: no shield template at \"") + kShieldPath + "\"");
        return nullptr;
    }
    SceneObject* shield = prefab->Instantiate(&canvas->sceneObject());
    if (!shield) return nullptr;
    shield->setName(kShieldName);
    if (UnscaledAnimation* player = shield->GetComponent<UnscaledAnimation>()) player->Play(kShieldShow);
    if (Image* image = shield->GetComponentInChildren<Image>(true)) {
        const ScreenManager* live = m_Instance ? m_Instance : this;
        image->setColor(live->m_ScreenShieldColor);
    }
    return shield;
}

ScreenController* ScreenManager::AddScreenController(Component* screen) {
    // Returns the same controller on each call, which is how closing finds the hide clip and the
    // transition stored earlier. A screen that was not opened by OpenScreen gets a new one, whose
    // empty hide name means no clip.
    return screen->sceneObject().GetOrAddComponent<ScreenController>();
}

void ScreenManager::CloseScreen(OnScreenClosed onScreenClosed, std::optional<std::string> hideAnimation) {
    if (m_ScreenList.empty()) return;
    CloseScreen(m_ScreenList.back().get(), std::move(onScreenClosed), std::move(hideAnimation));
}

void ScreenManager::CloseScreen(Component* screen, OnScreenClosed onScreenClosed,
                                std::optional<std::string> hideAnimation) {
    // Returning here, or at the check for a dead screen below, drops onScreenClosed without
    // calling it.
    if (m_ScreenList.empty()) return;
    // Done before the hide clip plays, so a second close during the clip reaches the next screen:
    // with A, B and C open, two quick closes take C and then B.
    RemoveScreenFromList(screen);
    // A screen whose object is gone already has nothing left to hide.
    if (!screen || screen->isDestroying()) return;
    // No value means the screen's own hide clip. An empty string is a value, and closes the screen
    // without any clip.
    if (!hideAnimation) hideAnimation = AddScreenController(screen)->hideAnimation();
    PlayAnimation(screen, *hideAnimation, 0, true, std::move(onScreenClosed));
}

void ScreenManager::PlayAnimation(Component* screen, const std::string& animationName, int delayFrames,
                                  bool destroyScreenAtAnimationEnd, OnScreenClosed onScreenClosed) {
    Animation* anim = AddAnimations(screen, {animationName});
    ScreenController* controller = AddScreenController(screen);
    // A show still waiting for its first frames must not start over this transition.
    StopRoutine(controller->transition());
    // Cleared so that a transition without a clip does not leave the stopped routine's handle
    // behind.
    controller->setTransition({});

    // Stays 0 when the name is empty or the clip was not found, so closing does not wait for a
    // clip; a hide clip of 0.3 seconds gives 0.3.
    float delay = 0.0f;
    if (!animationName.empty() && anim->HasClip(animationName)) {
        controller->setTransition(StartRoutine(CoPlayAnimation(anim, animationName, delayFrames)));
        // Neither the speed nor the delay frames count: the screen goes when the clip's length is up.
        delay = anim->GetClip(animationName)->length();
    }
    // This routine is not stored as the transition, so a later clip on the same screen cannot
    // cancel the destruction.
    if (destroyScreenAtAnimationEnd)
        StartRoutine(DestroyScreen(Ref<Component>(screen), delay, std::move(onScreenClosed)));
}

// The screen crosses the wait as a Ref because something else may destroy it meanwhile.
// DestroyScreen then does nothing, and the callback still runs.
Routine ScreenManager::DestroyScreen(Ref<Component> screen, float delay, OnScreenClosed onScreenClosed) {
    co_await RealSeconds(delay);
    DestroyScreen(screen.get());
    if (onScreenClosed) onScreenClosed();
}

void ScreenManager::DestroyScreen(Component* screen) {
    // The list is left alone: the screen leaves it when its object is really destroyed.
    if (screen && !screen->isDestroying()) ym::Destroy(&screen->sceneObject());
}

void ScreenManager::DestroyScreen() {
    if (!m_ScreenList.empty()) DestroyScreen(m_ScreenList.back().get());
}

void ScreenManager::ClearAllScreen() {
    // Oldest first: screens go from the bottom up.
    while (!m_ScreenList.empty()) {
        Component* screen = m_ScreenList.front().get();
        // DestroyScreen leaves the list alone, so without this line the loop could keep taking the
        // same front screen.
        m_ScreenList.erase(m_ScreenList.begin());
        DestroyScreen(screen);
    }
}

void ScreenManager::RemoveScreenFromList(Component* screen) {
    // A Ref whose object is gone also reads as null, so a null argument would match all such
    // entries.
    if (!screen) return;
    // Often the second removal: CloseScreen has already taken the screen off when
    // ScreenController::OnDestroy asks again, and then nothing matches.
    std::erase_if(m_ScreenList, [screen](const Ref<Component>& s) { return s.get() == screen; });
}

// The result never enters m_ScreenList and gets no shield or controller, so the back key, Close
// and ClearAllScreen pass it by.
SceneObject* ScreenManager::MakeLoadingScreen(const std::string& name) {
    const std::string path = Join(m_ScreenPath, name);
    PrefabRef prefab = Resources::Prefab(path);
    if (!prefab) {
        Log::Error("ScreenManager: no loading screen template at \"" + path + "\"");
        return nullptr;
    }
    SceneObject* object = prefab->Instantiate(nullptr);
    if (!object) return nullptr;
    object->setName(name);
    AddScreenToCanvas(object);
    return object;
}

void ScreenManager::ShowLoading(bool isShow) {
    if (!isShow) {
        if (SceneObject* loading = m_Loading.get()) loading->SetActive(false);
        return;
    }
    if (m_LoadingName.empty()) return;
    // The Ref tests false once its object is gone, so a destroyed loading screen is made anew.
    if (!m_Loading) m_Loading = MakeLoadingScreen(m_LoadingName);
    if (SceneObject* loading = m_Loading.get()) {
        // Over every screen.
        loading->SetAsLastSibling();
        loading->SetActive(true);
    }
}

// --- Scene loading ---

void ScreenManager::StartSceneLoad(const std::string& sceneName, LoadSceneMode mode,
                                   SceneCallback onSceneLoaded, bool clearAllScreen) {
    StartRoutine(CoLoadScene(sceneName, mode, std::move(onSceneLoaded), clearAllScreen));
}

// Takes its arguments by value, since it goes on running after the caller's own are gone. Single
// mode covers the view, clears the screens and shows the loading screen before loading; any other
// mode goes straight to the load.
Routine ScreenManager::CoLoadScene(std::string sceneName, LoadSceneMode mode, SceneCallback onSceneLoaded,
                                   bool clearAllScreen) {
    const bool single = mode == LoadSceneMode::Single;
    // Counted before the first wait, so other loads see this one while it is still covering. If A
    // waits for its cover while B finishes, the count goes from 2 to 1 and the shield stays; A
    // brings it to 0 and uncovers.
    ++m_LoadsInProgress;
    // Other modes leave the flag as it is: they cover nothing, so on their own they must not
    // trigger the hide clip.
    if (single) m_CoverPending = true;
    if (UnscaledAnimation* shield = m_SceneShield.get()) shield->sceneObject().SetAsLastSibling();

    if (single) {
        if (UnscaledAnimation* shield = m_SceneShield.get()) {
            shield->Play(kShieldShow);
            // Waits out the whole cover clip, so that clearing the screens and switching scenes
            // happen behind the shield.
            co_await RealSeconds(shield->GetLength(kShieldShow));
        }
        // Reached in single mode only; clearAllScreen has no effect in any other.
        if (clearAllScreen) ClearAllScreen();
        if (!m_SceneLoadingName.empty()) {
            if (!m_SceneLoading) m_SceneLoading = MakeLoadingScreen(m_SceneLoadingName);
            if (SceneObject* loading = m_SceneLoading.get()) {
                // Over the scene shield.
                loading->SetAsLastSibling();
                loading->SetActive(true);
            }
        }
    }

    m_AsyncOperation = SceneManager::Current().LoadSceneAsync(sceneName, mode);
    m_AsyncOperation->OnCompleted([sceneName, onSceneLoaded](AsyncOperation& operation) {
        // Looked up when the operation completes rather than captured at the start, because the
        // manager may be gone by then.
        ScreenManager* live = m_Instance;
        if (operation.failed()) {
            Log::Error("ScreenManager: scene \"" + sceneName +
                       "\" could not be loaded: " + operation.error());
            // The caller of this load gets its nullptr first, then the general handler gets the
            // scene name and the error text.
            if (onSceneLoaded) onSceneLoaded(nullptr);
            if (live && live->m_LoadFailedHandler) live->m_LoadFailedHandler(sceneName, operation.error());
            return;
        }
        if (!onSceneLoaded) return;
        // The engine reports the scene loaded before it completes the operation.
        onSceneLoaded(live ? SceneManager::Current().GetScene(live->m_LastLoadedScene) : nullptr);
    });

    // A later load replaces the operation; every load routine then waits for that one.
    while (m_AsyncOperation && !m_AsyncOperation->isDone()) co_await NextFrame();

    // The last load to finish uncovers, so that a load still waiting for its cover is not shown
    // uncovered; after a failed load too, since the game shows its error over the scene left behind.
    if (--m_LoadsInProgress == 0 && m_CoverPending) {
        // Reset so that a later load that covers nothing does not play the hide clip again when
        // the count returns to 0.
        m_CoverPending = false;
        if (UnscaledAnimation* shield = m_SceneShield.get()) shield->Play(kShieldHide);
    }

    if (m_SceneLoading) {
        co_await NextFrame();
        // The count is tested again after the frame's wait, because a load started meanwhile may
        // need the loading screen to stay up.
        if (SceneObject* loading = m_SceneLoading.get(); loading && m_LoadsInProgress == 0)
            loading->SetActive(false);
    }
}

// --- Screen clips ---

Animation* ScreenManager::AddAnimations(Component* screen, const std::vector<std::string>& animationNames) {
    SceneObject& object = screen->sceneObject();
    Animation* anim = object.GetOrAddComponent<Animation>();
    object.GetOrAddComponent<UnscaledAnimation>();
    // Screens play only what the manager tells them to.
    anim->setPlayAutomatically(false);

    for (const std::string& name : animationNames) {
        // An empty name asks for no clip.
        if (!name.empty() && !anim->HasClip(name)) {
            // With the folder set to "Popups", FadeShow is looked for at "Popups/FadeShow" and
            // then at "Animations/FadeShow". The warning names the first path only.
            const std::string firstPath = Join(m_ScreenAnimationPath, name);
            std::shared_ptr<const AnimationClip> clip = Resources::Clip(firstPath);
            if (!clip) clip = Resources::Clip(Join("Animations", name));
            if (clip) {
                anim->AddClip(std::move(clip), name);
            } else {
                Log::Warning(kNotFoundWarning + firstPath);
            }
        }
        // Runs for clips already present and for those not found as well; GetOrAddComponent keeps
        // it to one component per screen.
        switch (ExtraFor(name)) {
            case ExtraComponent::CanvasGroup:
                object.GetOrAddComponent<CanvasGroup>();
                break;
            case ExtraComponent::AnimationPosition:
                object.GetOrAddComponent<AnimationPosition>();
                break;
            case ExtraComponent::None:
                break;
        }
    }
    return anim;
}

Routine ScreenManager::CoPlayAnimation(Ref<Animation> anim, std::string animationName, int delayFrames) {
    if (!anim) co_return;
    const Ref<UnscaledAnimation> player(anim->GetComponent<UnscaledAnimation>());
    if (!player) co_return;
    player->PauseAtBeginning(animationName);
    // The first frame is placed for the screen's aspect ratio before anything moves.
    if (AnimationPosition* position = anim->GetComponent<AnimationPosition>()) position->Reposition();
    // A show passes 4 and waits four frames in its first pose; a hide passes 0, skips the loop and
    // plays straight away.
    for (int i = 0; i < delayFrames; ++i) co_await NextFrame();
    // Read from the Ref again, since the screen may have been destroyed during the wait.
    if (UnscaledAnimation* p = player.get()) p->Play(animationName);
}

std::vector<std::string> ScreenManager::OpenScreenNames() {
    std::vector<std::string> names;
    // Uses m_Instance directly, so that asking for a report does not create a manager. Entries
    // whose screen is gone are skipped, so there can be fewer names than list entries.
    if (!m_Instance) return names;
    for (const Ref<Component>& screen : m_Instance->m_ScreenList)
        if (screen) names.push_back(screen->sceneObject().name());
    return names;
}

}  // namespace ym
