#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ym {

class SceneObject;

// A named factory that builds an object tree: the engine's scene template object. Fields that hold
// a template (a straight rail, the confetti) hold a PrefabRef.
class Prefab {
public:
    // Builds the tree's root under `parent` (or as a root of the active scene when null) and returns it.
    using Builder = std::function<SceneObject*(SceneObject* parent)>;

    Prefab(std::string name, Builder builder) : m_Name(std::move(name)), m_Builder(std::move(builder)) {}

    const std::string& name() const { return m_Name; }

    // Builds a copy; its components are created (OnCreate) once the whole tree exists.
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;

private:
    std::string m_Name;
    Builder m_Builder;
};

using PrefabRef = std::shared_ptr<const Prefab>;

inline PrefabRef MakePrefab(std::string name, Prefab::Builder builder) {
    return std::make_shared<const Prefab>(std::move(name), std::move(builder));
}

// Builds a copy of a template; nullptr for an empty template.
SceneObject* Instantiate(const PrefabRef& prefab, SceneObject* parent = nullptr);

// Builds a copy and returns the component T at its root (nullptr when the root has none).
template <class T>
T* Instantiate(const PrefabRef& prefab, SceneObject* parent = nullptr);

}  // namespace ym

#include "platform/core/SceneObject.h"

namespace ym {
template <class T>
T* Instantiate(const PrefabRef& prefab, SceneObject* parent) {
    SceneObject* root = Instantiate(prefab, parent);
    return root ? root->GetComponent<T>() : nullptr;
}
}  // namespace ym
