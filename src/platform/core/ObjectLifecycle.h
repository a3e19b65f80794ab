#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/core/BufferStack.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/Object.h"

namespace ym {

class Component;
class SceneObject;
class RoutineScheduler;

// Drives the life of objects and components: creation batches, the creation and start hooks, the
// per-frame update lists, and deferred destruction. Owned by the Engine.
class ObjectLifecycle {
public:
    explicit ObjectLifecycle(RoutineScheduler& routines);
    ~ObjectLifecycle();

    ComponentIndex& index() { return m_Index; }

    // While a batch is open, creation hooks wait until the outermost batch closes, so that a
    // component created with a scene or template can already find every object of it.
    void BeginBatch();
    void EndBatch();

    // A new component was attached (called by SceneObject::AddComponent).
    void OnComponentAdded(Component* c, std::type_index type, bool updates, bool lateUpdates);
    // An object became active in the hierarchy: components that were never created are created now.
    void OnActivated(SceneObject& object);

    // Frame steps.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();

    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    // Carries out every requested destruction (including ones requested by OnDestroy hooks).
    void FlushDestroys();
    // Destroys an object and its subtree at once (scene unloads).
    void DestroyNow(std::unique_ptr<SceneObject> object);

    uint64_t NextSerial() { return ++m_Serial; }

private:
    void CreateNow(Component* c);
    void CollectForDestroy(SceneObject& object, std::vector<Component*>& out);
    void RunDestroyHooks(const std::vector<Component*>& dying);
    // Runs the destruction hooks of every component in the trees and of the `lone` components (dropping
    // those whose object dies anyway), and forgets them all.
    void RetireTrees(const std::vector<SceneObject*>& roots, std::vector<Component*>& lone);
    void ForgetComponent(Component* c);
    void Compact();

    using ComponentList = BufferStack<Component*>::Lease;
    using ObjectList = BufferStack<SceneObject*>::Lease;

    RoutineScheduler& m_Routines;
    ComponentIndex m_Index;
    uint64_t m_Serial = 0;
    int m_BatchDepth = 0;
    std::vector<Component*> m_BatchCreated;
    std::vector<Component*> m_StartQueue;
    std::vector<Component*> m_Updaters;
    std::vector<Component*> m_LateUpdaters;
    std::vector<Component*> m_Snapshot;  // reused every frame so that the frame allocates nothing
    std::vector<ObjectId> m_DestroyObjects;
    std::vector<ObjectId> m_DestroyComponents;
    // Reused by the event paths (creation, activation, destruction), so that they allocate nothing.
    std::vector<ObjectId> m_FlushObjects;
    std::vector<ObjectId> m_FlushComponents;
    BufferStack<Component*> m_ComponentLists;
    BufferStack<SceneObject*> m_ObjectLists;
    bool m_NeedsCompact = false;
    bool m_Flushing = false;
};

}  // namespace ym
