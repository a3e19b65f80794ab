#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Scene.h"

namespace ym {

class ObjectLifecycle;

enum class LoadSceneMode { Single, Additive };

// Builds the objects of a scene into it; returns false, with a reason, when it cannot.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;

// The loaded scenes, the builders that make scenes by name, and asynchronous loading. Objects made
// with no parent go into the active scene: the scene of the last single-mode load. The keep-alive
// scene holds objects that survive single-mode loads.
class SceneManager {
public:
    explicit SceneManager(ObjectLifecycle& lifecycle);
    ~SceneManager();

    static SceneManager& Current();

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    std::vector<std::string> sceneNames() const;

    // Starts a load; it takes effect in the next frame (Engine step 2). A single-mode load destroys
    // every object not kept alive (scene-unloaded events), builds the new scene, fires scene-loaded,
    // then completes the operation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);

    // Carries out the loads asked for before this frame.
    void ProcessPendingLoads();
    // Unloads every scene, keep-alive included (engine shutdown).
    void UnloadAll();

    Scene& activeScene() { return *m_Active; }
    Scene& keepAliveScene() { return *m_KeepAlive; }
    Scene* GetScene(SceneHandle handle) const;
    // Loaded scenes in load order, keep-alive scene last.
    std::vector<Scene*> loadedScenes() const;

    Delegate<Scene&, LoadSceneMode> sceneLoaded;
    Delegate<Scene&> sceneUnloaded;

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
    };

    Scene& NewScene(const std::string& name);
    void Unload(Scene& scene);
    void DestroyRoots(Scene& scene);

    ObjectLifecycle& m_Lifecycle;
    std::map<std::string, SceneBuilder> m_Builders;
    std::vector<std::unique_ptr<Scene>> m_Scenes;  // loaded, in load order
    std::unique_ptr<Scene> m_KeepAliveOwner;
    Scene* m_Active = nullptr;
    Scene* m_KeepAlive = nullptr;
    std::vector<PendingLoad> m_Pending;
    int m_NextHandle = 0;
};

}  // namespace ym
