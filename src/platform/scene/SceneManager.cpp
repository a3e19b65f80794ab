#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Log.h"

namespace ym {

SceneManager::SceneManager(ObjectLifecycle& lifecycle) : m_Lifecycle(lifecycle) {
    m_KeepAliveOwner = std::make_unique<Scene>("KeepAlive", SceneHandle{++m_NextHandle});
    m_KeepAlive = m_KeepAliveOwner.get();
    // Until the first load, new objects go into an empty start scene.
    m_Active = &NewScene("Untitled");
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() {
    return Engine::Current().scenes();
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    m_Builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) const {
    return m_Builders.count(name) != 0;
}

std::vector<std::string> SceneManager::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : m_Builders) names.push_back(name);
    return names;
}

Scene& SceneManager::NewScene(const std::string& name) {
    m_Scenes.push_back(std::make_unique<Scene>(name, SceneHandle{++m_NextHandle}));
    return *m_Scenes.back();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    m_Pending.push_back({name, mode, operation});
    return operation;
}

void SceneManager::DestroyRoots(Scene& scene) {
    // Roots go newest first so that nothing refers back into an object destroyed before it; roots that
    // destruction hooks make meanwhile go too.
    while (!scene.m_Roots.empty()) {
        std::unique_ptr<SceneObject> root = std::move(scene.m_Roots.back());
        scene.m_Roots.pop_back();
        m_Lifecycle.DestroyNow(std::move(root));
    }
}

void SceneManager::Unload(Scene& scene) {
    DestroyRoots(scene);
    sceneUnloaded.Invoke(scene);
    // What the handlers made in the scene goes with it, never freed without its hooks.
    DestroyRoots(scene);
}

void SceneManager::ProcessPendingLoads() {
    if (m_Pending.empty()) return;
    std::vector<PendingLoad> loads;
    loads.swap(m_Pending);
    for (PendingLoad& load : loads) {
        auto it = m_Builders.find(load.name);
        if (it == m_Builders.end()) {
            const std::string error = "no scene named \"" + load.name + "\"";
            Log::Error("scene load failed: " + error);
            load.operation->Complete(error);
            continue;
        }
        if (load.mode == LoadSceneMode::Single) {
            while (!m_Scenes.empty()) {
                Unload(*m_Scenes.back());
                m_Scenes.pop_back();
            }
        }
        Scene& scene = NewScene(load.name);
        Scene* previousActive = load.mode == LoadSceneMode::Single ? nullptr : m_Active;
        m_Active = &scene;  // objects made by the builder land in the new scene
        std::string error;
        m_Lifecycle.BeginBatch();
        const bool built = it->second(scene, error);
        // Nothing half-built stays behind, and no hook of it runs: its objects go while their creation
        // hooks still wait for the batch to close. The scene is left loaded but empty.
        if (!built) DestroyRoots(scene);
        m_Lifecycle.EndBatch();
        if (previousActive) m_Active = previousActive;
        if (!built) {
            Log::Error("scene \"" + load.name + "\" could not be built: " + error);
            load.operation->Complete(error.empty() ? "builder failed" : error);
            continue;
        }
        sceneLoaded.Invoke(scene, load.mode);
        load.operation->Complete();
    }
}

void SceneManager::UnloadAll() {
    m_Pending.clear();
    // Hooks of dying objects may make new roots: the active scene must exist for them while the kept
    // objects die, and what they make is unloaded in turn.
    do {
        while (!m_Scenes.empty()) {
            Unload(*m_Scenes.back());
            m_Scenes.pop_back();
        }
        m_Active = &NewScene("Untitled");
        Unload(*m_KeepAlive);
    } while (m_Active->rootCount() > 0 || m_KeepAlive->rootCount() > 0);
}

Scene* SceneManager::GetScene(SceneHandle handle) const {
    if (m_KeepAlive->handle() == handle) return m_KeepAlive;
    for (const auto& s : m_Scenes)
        if (s->handle() == handle) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : m_Scenes) out.push_back(s.get());
    out.push_back(m_KeepAlive);
    return out;
}

}  // namespace ym
