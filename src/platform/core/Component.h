#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace ym {

class SceneObject;
class BoxCollider;
class Routine;

// Names one running routine so that it can be stopped; empty once the routine has ended.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Base of every behaviour attached to a scene object. The hooks are called only while the object
// is active in the hierarchy (and, but for OnCreate and OnDestroy, while the component is enabled):
//   OnCreate      once the whole scene or spawned template it came with exists ("at creation");
//   OnStart       before its first update ("when the scene starts");
//   OnUpdate      every frame; OnLateUpdate after every update of the frame;
//   OnDestroy     when the destruction asked for by Destroy takes effect, at the end of the frame;
//   OnTriggerEnter  once per new overlap of a trigger with this object's collider;
//   OnTap         when a tap picks this object's collider.
// Only components that override OnUpdate or OnLateUpdate are visited every frame.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& sceneObject() const { return *m_Object; }

    bool enabled() const { return m_Enabled; }
    void setEnabled(bool enabled) { m_Enabled = enabled; }
    bool isActiveAndEnabled() const;
    // True from the Destroy request of this component or its object until it is gone.
    bool isDestroying() const;

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(BoxCollider& other) { (void)other; }
    virtual void OnTap() {}

    // Starts a routine owned by this component: it runs at once up to its first wait and is
    // cancelled when the component is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // The first component of type T on this component's object, or nullptr.
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(FindOnObject([](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
    }

    uint64_t creationSerial() const { return m_Serial; }

private:
    friend class SceneObject;
    // Not a template, so that GetComponent needs no more than this header.
    Component* FindOnObject(bool (*matches)(Component*)) const;

    friend class ObjectLifecycle;

    SceneObject* m_Object = nullptr;
    uint64_t m_Serial = 0;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_Started = false;
    bool m_DestroyRequested = false;
    bool m_Updates = false;
    bool m_LateUpdates = false;
};

}  // namespace ym
