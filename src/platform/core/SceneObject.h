#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/math/Math.h"

namespace ym {

class Scene;

ObjectLifecycle& CurrentLifecycle();

// A node of the scene graph: name, active flag, render layer, transform and components. A scene owns
// its root objects; an object owns its children and its components.
class SceneObject final : public Object {
public:
    // A new active object, a child of `parent` (keeping zero local placement), or a root object of
    // the active scene when there is no parent.
    static SceneObject* Create(std::string name = "Object", SceneObject* parent = nullptr);
    ~SceneObject() override;

    const std::string& name() const { return m_Name; }
    void setName(std::string name) { m_Name = std::move(name); }
    const std::string& tag() const { return m_Tag; }
    void setTag(std::string tag) { m_Tag = std::move(tag); }
    int layer() const { return m_Layer; }
    void setLayer(int layer) { m_Layer = layer; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    Scene* scene() const { return m_Scene; }
    // True from the Destroy request of this object or of an ancestor until it is gone.
    bool isDestroying() const { return m_Destroying; }
    // Moves this object's root into the keep-alive scene, which survives single-mode scene loads.
    void SetKeepAlive();

    // Transform, local to the parent.
    const Vec3& localPosition() const { return m_LocalPosition; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return m_LocalRotation; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return m_LocalScale; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return math::EulerAngles(m_LocalRotation); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::Euler(degrees)); }

    // Transform in world space.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(math::Euler(degrees)); }
    Vec3 lossyScale() const;
    Vec3 forward() const { return math::Forward(rotation()); }
    Vec3 up() const { return math::Up(rotation()); }
    Vec3 right() const { return math::Right(rotation()); }
    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

    // Hierarchy.
    SceneObject* parent() const { return m_Parent; }
    SceneObject& root();
    // Re-parents this object (nullptr: a root of its current scene). With worldPositionStays the
    // world placement is kept; otherwise the local values are kept.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_Children.size()); }
    SceneObject* GetChild(int index) const;
    // A descendant by name, or by a path of names separated by '/' ("Body/Wheel"); nullptr if none.
    SceneObject* FindChild(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const SceneObject& ancestor) const;

    // Components.
    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // This object or a descendant, depth first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetOrAddComponent() {
        T* c = GetComponent<T>();
        return c ? c : AddComponent<T>();
    }
    std::size_t componentCount() const { return m_Components.size(); }
    Component* GetComponentAt(std::size_t i) const { return m_Components[i].get(); }

private:
    friend class Component;
    friend class ObjectLifecycle;
    friend class SceneManager;
    friend class Scene;

    explicit SceneObject(std::string name);

    void MarkWorldDirty();
    void UpdateWorld() const;
    void RefreshActiveInHierarchy();
    // Keeps m_Destroying = own request or a destroying ancestor, so that asking costs nothing per frame.
    void MarkDestroying();
    void RefreshDestroying();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> Detach();
    std::vector<std::unique_ptr<SceneObject>>& SiblingList();
    Component* Attach(std::unique_ptr<Component> c, std::type_index type, bool updates, bool lateUpdates);
    std::unique_ptr<Component> RemoveComponent(Component* c);

    std::string m_Name;
    std::string m_Tag;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_DestroyRequested = false;  // Destroy was asked for this object itself
    bool m_Destroying = false;        // this object or an ancestor is to be destroyed
    Scene* m_Scene = nullptr;
    SceneObject* m_Parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;

    Vec3 m_LocalPosition{0.0f};
    Quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_LocalScale{1.0f};
    mutable bool m_WorldDirty = true;
    mutable Mat4 m_LocalToWorld{1.0f};
    mutable Quat m_WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 m_LossyScale{1.0f};
};

// Asks for the destruction of an object (with its subtree) or of one component; it takes effect at
// the end of the frame. Null and already-requested targets are ignored.
void Destroy(SceneObject* object);
void Destroy(Component* component);

template <class T>
T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    constexpr bool updates = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
    constexpr bool lateUpdates = !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
    auto component = std::make_unique<T>();
    assert(static_cast<const void*>(static_cast<Object*>(component.get())) ==
               static_cast<const void*>(component.get()) &&
           "components must derive from Component alone, so that Refs work with declared-only types");
    return static_cast<T*>(Attach(std::move(component), std::type_index(typeid(T)), updates, lateUpdates));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : m_Children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    GetComponents<T>(out);
    for (const auto& child : m_Children) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_Parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace ym
