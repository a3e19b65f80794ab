#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ym {

class SceneObject;

// Stable name of a loaded scene; a handle of an unloaded scene resolves to nothing.
struct SceneHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SceneHandle&) const = default;
};

// A loaded scene: its name and the root objects it owns, in creation order.
class Scene {
public:
    Scene(std::string name, SceneHandle handle) : m_Name(std::move(name)), m_Handle(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_Name; }
    SceneHandle handle() const { return m_Handle; }

    std::size_t rootCount() const { return m_Roots.size(); }
    SceneObject* GetRoot(std::size_t i) const { return m_Roots[i].get(); }
    // A new list of the root objects, owned by the caller.
    std::vector<SceneObject*> GetRootObjects() const;

private:
    friend class SceneObject;
    friend class SceneManager;

    std::string m_Name;
    SceneHandle m_Handle;
    std::vector<std::unique_ptr<SceneObject>> m_Roots;
};

}  // namespace ym
