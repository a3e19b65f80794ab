#pragma once

#include <cstddef>
#include <cstdint>

namespace ym {

// Identity of a live engine object: a slot and the generation that slot had when the object took it.
// A destroyed object frees its slot and bumps the generation, so stale ids resolve to nothing.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object

    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

// Base of everything a Ref can point at: scene objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return m_Id; }

    // The live object with this id, or nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id);

    // Number of live objects; used by tests and tools to check for leaks.
    static std::size_t LiveCount();

private:
    ObjectId m_Id;
};

}  // namespace ym
