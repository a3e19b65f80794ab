/*
 * Keeps the scene tree, in which a unique_ptr in the parent's child list, or in the scene's root
 * list for a root, owns each object, and a move hands that pointer from one list to another.
 * Active, destroying and scene state is pushed down the subtree on a change, while world
 * transforms are only marked dirty and recomputed at the next read. Creation hooks and destruction
 * go through the current ObjectLifecycle, which later uses Detach and RemoveComponent to free what
 * was asked for. Since a hook may change the tree again, the lifecycle is called only once the
 * tree is consistent.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace ym {

SceneObject::SceneObject(std::string name) : m_Name(std::move(name)) {}

// Calls no OnDestroy hooks: the lifecycle runs them and forgets the components before it frees an
// object.
SceneObject::~SceneObject() {
    // Children and components go first, while this object still exists for them to refer to.
    m_Children.clear();
    m_Components.clear();
}

// The tree owns the new object; the returned pointer is borrowed.
SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    if (parent) {
        raw->m_Parent = parent;
        raw->m_Scene = parent->m_Scene;
        raw->m_ActiveInHierarchy = parent->m_ActiveInHierarchy;
        // MarkDestroying stops at objects already marked, so it would not reach a child added
        // later under a dying parent.
        raw->m_Destroying = parent->m_Destroying;
        parent->m_Children.push_back(std::move(object));
    } else {
        Scene& scene = SceneManager::Current().activeScene();
        raw->m_Scene = &scene;
        scene.m_Roots.push_back(std::move(object));
    }
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    const bool was = m_ActiveInHierarchy;
    RefreshActiveInHierarchy();
    // Under an inactive parent the object stays inactive in the hierarchy even when switched on,
    // so nothing is created until the parent is activated too.
    if (!was && m_ActiveInHierarchy) CurrentLifecycle().OnActivated(*this);
}

// Works top down: the parent's flag must already be right, because each child reads it.
void SceneObject::RefreshActiveInHierarchy() {
    m_ActiveInHierarchy = m_ActiveSelf && (!m_Parent || m_Parent->m_ActiveInHierarchy);
    for (auto& child : m_Children) child->RefreshActiveInHierarchy();
}

void SceneObject::MarkDestroying() {
    // A destroying object's subtree is destroying already.
    if (m_Destroying) return;
    m_Destroying = true;
    for (auto& child : m_Children) child->MarkDestroying();
}

// Unlike MarkDestroying, this can also clear the flag, but an object whose own destruction was
// requested keeps it wherever it moves.
void SceneObject::RefreshDestroying() {
    m_Destroying = m_DestroyRequested || (m_Parent && m_Parent->m_Destroying);
    for (auto& child : m_Children) child->RefreshDestroying();
}

// Moves the whole tree this object belongs to, not just the object.
void SceneObject::SetKeepAlive() {
    SceneObject& top = root();
    Scene& keep = SceneManager::Current().keepAliveScene();
    if (top.m_Scene == &keep) return;
    // Detach has to come before the scene changes, since a root's owning list is found through
    // m_Scene.
    std::unique_ptr<SceneObject> owned = top.Detach();
    top.SetSceneRecursive(&keep);
    keep.m_Roots.push_back(std::move(owned));
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->m_Parent) o = o->m_Parent;
    return *o;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    m_Scene = scene;
    for (auto& child : m_Children) child->SetSceneRecursive(scene);
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
    return m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
}

// Leaves m_Parent and m_Scene as they were, so the caller must relink the object or let it die;
// dropping the result deletes the whole subtree.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != list.end());
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    // An object cannot become a child of its own descendant.
    if (parent && (parent == this || parent->IsChildOf(*this))) return;

    // World values are read before relinking, because they are computed through the old parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    std::unique_ptr<SceneObject> owned = Detach();
    m_Parent = parent;
    if (parent) {
        SetSceneRecursive(parent->m_Scene);
        parent->m_Children.push_back(std::move(owned));
    } else {
        // An object without a parent becomes a root of the scene it was already in.
        m_Scene->m_Roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        if (parent) {
            const Vec3 parentScale = parent->lossyScale();
            m_LocalPosition = parent->InverseTransformPoint(worldPos);
            m_LocalRotation = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
            // World scale 6 under a parent scale of 2 gives local 3; an axis the parent scales to
            // 0 gets 0 instead of a division by zero.
            m_LocalScale = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
        } else {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
    }
    // Needed even when the local values are kept, as the new parent changes the world transform.
    MarkWorldDirty();
    // Moved under a dying object it dies with it; moved out from under one it lives on.
    RefreshDestroying();

    const bool was = m_ActiveInHierarchy;
    RefreshActiveInHierarchy();
    if (!was && m_ActiveInHierarchy) CurrentLifecycle().OnActivated(*this);
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_Children[static_cast<std::size_t>(index)].get();
}

// For "Body/Arm", the head "Body" is matched among direct children and "Arm" is searched below it.
// If several children share the name, a failed search in one goes on to the next.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : m_Children) {
        if (child->m_Name == head) {
            if (slash == std::string_view::npos) return child.get();
            if (SceneObject* found = child->FindChild(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

int SceneObject::GetSiblingIndex() const {
    const auto& list = const_cast<SceneObject*>(this)->SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int from = GetSiblingIndex();
    const int last = static_cast<int>(list.size()) - 1;
    // The target is the index after removal: moving A from 0 to 2 in A B C D erases it to B C D,
    // then inserts it to give B C A D.
    const int to = std::clamp(index, 0, last);
    if (from == to) return;
    std::unique_ptr<SceneObject> owned = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1);
}

// True at any depth, but never for the object itself, which is why SetParent tests that case
// separately.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = m_Parent; o; o = o->m_Parent)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::setLocalPosition(const Vec3& p) {
    m_LocalPosition = p;
    MarkWorldDirty();
}

void SceneObject::setLocalRotation(const Quat& q) {
    m_LocalRotation = glm::normalize(q);
    MarkWorldDirty();
}

void SceneObject::setLocalScale(const Vec3& s) {
    m_LocalScale = s;
    MarkWorldDirty();
}

void SceneObject::MarkWorldDirty() {
    // A dirty object's subtree is dirty already (worlds are recomputed top down).
    if (m_WorldDirty) return;
    m_WorldDirty = true;
    for (auto& child : m_Children) child->MarkWorldDirty();
}

// Refreshes dirty ancestors first through the parent's getters, so a clean object never has a
// dirty ancestor; MarkWorldDirty's early exit relies on this.
void SceneObject::UpdateWorld() const {
    if (!m_WorldDirty) return;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // x 10, local x 1 lands at 12.
    Mat4 local = glm::translate(Mat4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation);
    local = glm::scale(local, m_LocalScale);
    if (m_Parent) {
        m_LocalToWorld = m_Parent->localToWorld() * local;
        m_WorldRotation = glm::normalize(m_Parent->rotation() * m_LocalRotation);
        // A per-axis product that ignores rotation, so it can differ from the matrix under a
        // rotated, unevenly scaled parent.
        m_LossyScale = m_Parent->lossyScale() * m_LocalScale;
    } else {
        m_LocalToWorld = local;
        m_WorldRotation = m_LocalRotation;
        m_LossyScale = m_LocalScale;
    }
    m_WorldDirty = false;
}

const Mat4& SceneObject::localToWorld() const {
    UpdateWorld();
    return m_LocalToWorld;
}

// Inverted anew on each call, not cached.
Mat4 SceneObject::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 SceneObject::position() const {
    return Vec3(localToWorld()[3]);
}

void SceneObject::setPosition(const Vec3& p) {
    setLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p);
}

Quat SceneObject::rotation() const {
    UpdateWorld();
    return m_WorldRotation;
}

void SceneObject::setRotation(const Quat& q) {
    setLocalRotation(m_Parent ? glm::inverse(m_Parent->rotation()) * q : q);
}

Vec3 SceneObject::lossyScale() const {
    UpdateWorld();
    return m_LossyScale;
}

Vec3 SceneObject::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

Component* SceneObject::Attach(std::unique_ptr<Component> c, std::type_index type, bool updates,
                               bool lateUpdates) {
    Component* raw = c.get();
    raw->m_Object = this;
    m_Components.push_back(std::move(c));
    // Comes last because it may run OnCreate at once, which can already use the object and its
    // component list.
    CurrentLifecycle().OnComponentAdded(raw, type, updates, lateUpdates);
    return raw;
}

// Hands ownership to the caller, or returns nullptr if the component is not on this object. The
// lifecycle is not told, so it must have forgotten the component beforehand or its lists would
// keep a dangling pointer.
std::unique_ptr<Component> SceneObject::RemoveComponent(Component* c) {
    auto it =
        std::find_if(m_Components.begin(), m_Components.end(), [c](const auto& p) { return p.get() == c; });
    if (it == m_Components.end()) return nullptr;
    std::unique_ptr<Component> owned = std::move(*it);
    m_Components.erase(it);
    return owned;
}

// Only files a request; the object stays usable until FlushDestroys. Null is ignored.
void Destroy(SceneObject* object) {
    if (object) CurrentLifecycle().RequestDestroy(*object);
}

void Destroy(Component* component) {
    if (component) CurrentLifecycle().RequestDestroy(*component);
}

// --- Component members that need the full SceneObject ---

Component::~Component() = default;

// Returns the first match in the order of attachment, which may be this component itself.
Component* Component::FindOnObject(bool (*matches)(Component*)) const {
    for (const auto& c : m_Object->m_Components)
        if (matches(c.get())) return c.get();
    return nullptr;
}

bool Component::isActiveAndEnabled() const {
    return m_Enabled && m_Object->activeInHierarchy();
}

bool Component::isDestroying() const {
    return m_DestroyRequested || m_Object->isDestroying();
}

// --- Scene ---

Scene::~Scene() {
    // Objects freed here would skip their destruction hooks and stay known to the engine.
    assert(m_Roots.empty() && "a scene is unloaded before it is deleted");
}

// A copy of the list, so the caller may add or move roots while walking it; the pointers are
// borrowed.
std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(m_Roots.size());
    for (const auto& r : m_Roots) out.push_back(r.get());
    return out;
}

}  // namespace ym
