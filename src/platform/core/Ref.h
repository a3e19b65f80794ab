#pragma once

#include <cassert>
#include <type_traits>

#include "platform/core/Object.h"

namespace ym {

namespace detail {
// Every engine object derives from Object through single, non-virtual inheritance, so an object's
// address is its Object's address (SceneObject::AddComponent checks this). That lets a Ref be used
// where T is only declared, as the headers that refer to each other need.
template <class T>
const Object* AsObject(const T* target) {
    return reinterpret_cast<const Object*>(target);
}
}  // namespace detail

// A weak handle to an object or component that the holder does not own. It reads empty once its
// target has been destroyed (at the end of the frame in which Destroy was asked for).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_Id(target ? detail::AsObject(target)->id() : ObjectId{}) {}
    Ref(T& target) : m_Id(detail::AsObject(&target)->id()) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : m_Id(other.id()) {}

    T* get() const { return reinterpret_cast<T*>(Object::Resolve(m_Id)); }
    T* operator->() const {
        T* target = get();
        assert(target && "dereferenced an empty Ref");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two refs are equal when they name the same object (two empty refs are equal, whatever they named).
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    ObjectId id() const { return m_Id; }
    void reset() { m_Id = {}; }

private:
    ObjectId m_Id;
};

}  // namespace ym
