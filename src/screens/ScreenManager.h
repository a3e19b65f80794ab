#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace ym {

class Animation;
class AsyncOperation;
class Camera;
class Canvas;
class ScreenController;
class UnscaledAnimation;

namespace test {
struct ScreenManagerAccess;
}

// The one UI overlay of the run, made from "Prefabs/ScreenManager" on first use and kept alive over
// every scene load. It stacks modal screens (copied from "<m_ScreenPath>/<name>", each above a tinted
// shield of its own, shown and hidden with clips on real time), owns two reusable loading screens,
// and loads scenes behind its scene shield. Everything goes through the static operations.
class ScreenManager : public Component {
public:
    // Called after a closed screen's object has been destroyed.
    using OnScreenClosed = std::function<void()>;
    // Receives the component of type T found in the newly loaded scene (nullptr when none).
    template <class T>
    using OnSceneLoad = std::function<void(T*)>;
    // Called when a scene load fails, after the scene shield has been told to uncover.
    using OnLoadFailed = std::function<void(const std::string& sceneName, const std::string& error)>;

    static constexpr const char* kTemplatePath = "Prefabs/ScreenManager";
    static constexpr const char* kShieldPath = "Prefabs/Shield";
    static constexpr const char* kShieldName = "Screen Shield";
    static constexpr const char* kShieldShow = "ShieldShow";
    static constexpr const char* kShieldHide = "ShieldHide";
    static constexpr const char* kNotFoundWarning = "Animation Clip not found: ";

    // Template data.
    std::string m_ScreenPath = "Screens";
    std::string m_ScreenAnimationPath = "Animations";
    std::string m_SceneLoadingName;  // empty: no screen while a scene loads
    std::string m_LoadingName;       // empty: Loading(true) shows nothing
    Vec4 m_ScreenShieldColor{0.0f, 0.0f, 0.0f, 0.8f};
    Ref<Camera> m_BackgroundCamera;
    Ref<Canvas> m_Canvas;
    Ref<UnscaledAnimation> m_SceneShield;

    ScreenManager() = default;
    ~ScreenManager() override;

    // Stores the shield colour, the two resource folders and the two loading-screen names.
    static void Set(const Vec4& screenShieldColor, std::string screenPath = "Screens",
                    std::string screenAnimationPath = "Animations", std::string sceneLoadingName = "",
                    std::string loadingName = "");
    // Loads a scene behind the scene shield (single mode) and hands the callback the first T of the
    // new scene. Returns at once.
    template <class T>
    static void Load(const std::string& sceneName, LoadSceneMode mode, OnSceneLoad<T> onSceneLoaded = {},
                     bool clearAllScreens = true) {
        if (ScreenManager* m = instance())
            m->LoadScene<T>(sceneName, mode, std::move(onSceneLoaded), clearAllScreens);
    }
    // Opens the screen "<m_ScreenPath>/<screenName>", whose root carries a T, over a new shield, and
    // returns that T; nullptr (and a logged error) when there is no such template or T.
    template <class T>
    static T* Add(const std::string& screenName, const std::string& showAnimation = "ScaleShow",
                  const std::string& hideAnimation = "ScaleHide") {
        ScreenManager* m = instance();
        return m ? m->AddScreen<T>(screenName, showAnimation, hideAnimation) : nullptr;
    }
    // Puts an object on the manager's canvas, filling it.
    static void AddToCanvas(SceneObject* object);
    // Closes the top screen with its hide clip (or the one given), then destroys it.
    static void Close(OnScreenClosed onScreenClosed = {}, std::optional<std::string> hideAnimation = {});
    static void Close(Component* screen, OnScreenClosed onScreenClosed = {},
                      std::optional<std::string> hideAnimation = {});
    // Destroys the top screen (or the given one) at once, without a hide clip.
    static void Destroy();
    static void Destroy(Component* screen);
    // Destroys every open screen, oldest first.
    static void DestroyAll();
    // Shows or hides the loading screen named m_LoadingName.
    static void Loading(bool isShow);
    // Takes the screen off the list of open screens; nothing else. Makes no manager.
    static void RemoveScreen(Component* screen);
    // The hook the game uses to show an error when a scene cannot be loaded.
    static void SetLoadFailedHandler(OnLoadFailed handler);

    // The names of the open screens, oldest first (for reports and tools).
    static std::vector<std::string> OpenScreenNames();

    // The operation of the latest scene load; only the manager starts one.
    static const std::shared_ptr<AsyncOperation>& asyncOperation() { return m_AsyncOperation; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    friend struct test::ScreenManagerAccess;
    using SceneCallback = std::function<void(Scene*)>;
    using ScreenLookup = Component* (*)(SceneObject&);

    // The live manager, made from its template when there is none.
    static ScreenManager* instance();

    void Setup(const Vec4& screenShieldColor, std::string screenPath, std::string screenAnimationPath,
               std::string sceneLoadingName, std::string loadingName);
    template <class T>
    void LoadScene(const std::string& sceneName, LoadSceneMode mode, OnSceneLoad<T> onSceneLoaded,
                   bool clearAllScreen) {
        SceneCallback found;
        if (onSceneLoaded)
            found = [cb = std::move(onSceneLoaded)](Scene* scene) {
                cb(scene ? GetSceneComponent<T>(*scene) : nullptr);
            };
        StartSceneLoad(sceneName, mode, std::move(found), clearAllScreen);
    }
    void StartSceneLoad(const std::string& sceneName, LoadSceneMode mode, SceneCallback onSceneLoaded,
                        bool clearAllScreen);
    Routine CoLoadScene(std::string sceneName, LoadSceneMode mode, SceneCallback onSceneLoaded,
                        bool clearAllScreen);
    template <class T>
    static T* GetSceneComponent(Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            if (T* found = scene.GetRoot(i)->GetComponentInChildren<T>(false)) return found;
        return nullptr;
    }

    template <class T>
    T* AddScreen(const std::string& screenName, const std::string& showAnimation,
                 const std::string& hideAnimation) {
        return static_cast<T*>(OpenScreen(screenName, showAnimation, hideAnimation, &RootComponent<T>));
    }
    template <class T>
    static Component* RootComponent(SceneObject& object) {
        return object.GetComponent<T>();
    }
    Component* OpenScreen(const std::string& screenName, const std::string& showAnimation,
                          const std::string& hideAnimation, ScreenLookup lookup);
    void AddScreenToCanvas(SceneObject* object);
    SceneObject* CreateShield();
    ScreenController* AddScreenController(Component* screen);

    void CloseScreen(OnScreenClosed onScreenClosed, std::optional<std::string> hideAnimation);
    void CloseScreen(Component* screen, OnScreenClosed onScreenClosed,
                     std::optional<std::string> hideAnimation);
    void PlayAnimation(Component* screen, const std::string& animationName, int delayFrames = 0,
                       bool destroyScreenAtAnimationEnd = false, OnScreenClosed onScreenClosed = {});
    Routine DestroyScreen(Ref<Component> screen, float delay, OnScreenClosed onScreenClosed);
    void DestroyScreen(Component* screen);
    void DestroyScreen();
    void ClearAllScreen();
    void ShowLoading(bool isShow);
    void RemoveScreenFromList(Component* screen);
    // A loading screen: made once from "<m_ScreenPath>/<name>", put on the canvas, kept.
    SceneObject* MakeLoadingScreen(const std::string& name);

    // Clip preparation and start of a screen's transition.
    Animation* AddAnimations(Component* screen, const std::vector<std::string>& animationNames);
    Routine CoPlayAnimation(Ref<Animation> anim, std::string animationName, int delayFrames);

    void SetupCameras();
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode);
    void OnSceneUnloaded(Scene& scene);

    const std::vector<Ref<Component>>& screenList() const { return m_ScreenList; }

    static ScreenManager* m_Instance;
    static std::shared_ptr<AsyncOperation> m_AsyncOperation;

    SceneHandle m_LastLoadedScene;
    std::vector<Ref<Component>> m_ScreenList;
    Ref<SceneObject> m_SceneLoading;
    Ref<SceneObject> m_Loading;
    OnLoadFailed m_LoadFailedHandler;
    int m_LoadsInProgress = 0;
    bool m_CoverPending = false;     // a single-mode load covered the view and nothing has uncovered it yet
    std::vector<Camera*> m_Cameras;  // reused by SetupCameras
};

}  // namespace ym
