#pragma once

#include <typeindex>
#include <vector>

#include "platform/core/SceneObject.h"

namespace ym {

namespace detail {
template <class T>
bool IsA(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
}
std::vector<Component*>& FindScratch();
}  // namespace detail

// Every component of type T (or derived from it) in the loaded scenes, in creation order; only those
// on objects active in the hierarchy unless includeInactive. Appends to `out`, which the caller may
// reuse from frame to frame so that the lookup allocates nothing.
template <class T>
void FindAll(std::vector<T*>& out, bool includeInactive = false) {
    auto& scratch = detail::FindScratch();
    scratch.clear();
    CurrentLifecycle().index().Collect(std::type_index(typeid(T)), &detail::IsA<T>, scratch);
    for (Component* c : scratch)
        if (includeInactive || c->sceneObject().activeInHierarchy()) out.push_back(static_cast<T*>(c));
}

// A new list owned by the caller.
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    auto& scratch = detail::FindScratch();
    scratch.clear();
    CurrentLifecycle().index().Collect(std::type_index(typeid(T)), &detail::IsA<T>, scratch);
    std::vector<T*> out;
    out.reserve(scratch.size());
    for (Component* c : scratch)
        if (includeInactive || c->sceneObject().activeInHierarchy()) out.push_back(static_cast<T*>(c));
    return out;
}

// The first component of type T in creation order, or nullptr.
template <class T>
T* FindFirst(bool includeInactive = false) {
    auto& scratch = detail::FindScratch();
    scratch.clear();
    CurrentLifecycle().index().Collect(std::type_index(typeid(T)), &detail::IsA<T>, scratch);
    for (Component* c : scratch)
        if (includeInactive || c->sceneObject().activeInHierarchy()) return static_cast<T*>(c);
    return nullptr;
}

}  // namespace ym
