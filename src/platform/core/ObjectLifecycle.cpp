#include "platform/core/ObjectLifecycle.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/routine/RoutineScheduler.h"

namespace ym {

namespace detail {
std::vector<Component*>& FindScratch() {
    static std::vector<Component*> scratch;
    return scratch;
}
}  // namespace detail

ObjectLifecycle::ObjectLifecycle(RoutineScheduler& routines) : m_Routines(routines) {}

ObjectLifecycle::~ObjectLifecycle() = default;

void ObjectLifecycle::BeginBatch() {
    ++m_BatchDepth;
}

void ObjectLifecycle::EndBatch() {
    assert(m_BatchDepth > 0);
    if (--m_BatchDepth > 0) return;
    // An OnCreate may spawn a template, which ends a batch of its own in here again.
    ComponentList created(m_ComponentLists);
    created->swap(m_BatchCreated);
    // Destruction waits for the end of the frame, so every component is still here; an earlier
    // OnCreate of the batch may have asked for its destruction, though.
    for (Component* c : *created)
        if (!c->m_Created && !c->isDestroying() && c->sceneObject().activeInHierarchy()) CreateNow(c);
}

void ObjectLifecycle::OnComponentAdded(Component* c, std::type_index type, bool updates, bool lateUpdates) {
    c->m_Serial = NextSerial();
    c->m_Updates = updates;
    c->m_LateUpdates = lateUpdates;
    m_Index.Add(c, type);
    if (updates) m_Updaters.push_back(c);
    if (lateUpdates) m_LateUpdaters.push_back(c);
    m_StartQueue.push_back(c);
    if (m_BatchDepth > 0) {
        m_BatchCreated.push_back(c);
    } else if (c->sceneObject().activeInHierarchy()) {
        CreateNow(c);
    }
}

void ObjectLifecycle::OnActivated(SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    // An OnCreate may switch another object on, which comes in here again.
    ComponentList pending(m_ComponentLists);
    ObjectList stack(m_ObjectLists);
    stack->push_back(&object);
    while (!stack->empty()) {
        SceneObject* o = stack->back();
        stack->pop_back();
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->m_Components)
            if (!c->m_Created && !c->isDestroying()) pending->push_back(c.get());
        for (auto it = o->m_Children.rbegin(); it != o->m_Children.rend(); ++it) stack->push_back(it->get());
    }
    if (m_BatchDepth > 0) {
        m_BatchCreated.insert(m_BatchCreated.end(), pending->begin(), pending->end());
        return;
    }
    // As in EndBatch: an earlier OnCreate may have asked for a later component's destruction.
    for (Component* c : *pending)
        if (!c->m_Created && !c->isDestroying() && c->sceneObject().activeInHierarchy()) CreateNow(c);
}

void ObjectLifecycle::CreateNow(Component* c) {
    c->m_Created = true;
    c->OnCreate();
}

void ObjectLifecycle::RunStarts() {
    if (m_StartQueue.empty()) return;
    m_Snapshot.assign(m_StartQueue.begin(), m_StartQueue.end());
    m_StartQueue.clear();
    for (Component* c : m_Snapshot) {
        if (c->isDestroying()) continue;
        if (c->m_Created && c->isActiveAndEnabled()) {
            c->m_Started = true;
            c->OnStart();
        } else {
            // Not active yet: it starts in the first frame in which it is.
            m_StartQueue.push_back(c);
        }
    }
    m_Snapshot.clear();
}

void ObjectLifecycle::RunUpdates() {
    m_Snapshot.assign(m_Updaters.begin(), m_Updaters.end());
    for (Component* c : m_Snapshot)
        if (c->m_Started && !c->isDestroying() && c->isActiveAndEnabled()) c->OnUpdate();
    m_Snapshot.clear();
}

void ObjectLifecycle::RunLateUpdates() {
    m_Snapshot.assign(m_LateUpdaters.begin(), m_LateUpdaters.end());
    for (Component* c : m_Snapshot)
        if (c->m_Started && !c->isDestroying() && c->isActiveAndEnabled()) c->OnLateUpdate();
    m_Snapshot.clear();
}

void ObjectLifecycle::RequestDestroy(SceneObject& object) {
    if (object.m_DestroyRequested) return;
    object.m_DestroyRequested = true;
    object.MarkDestroying();
    m_DestroyObjects.push_back(object.id());
}

void ObjectLifecycle::RequestDestroy(Component& component) {
    // Asked for even when its object is dying: the object may yet be moved out from under a dying parent.
    if (component.m_DestroyRequested) return;
    component.m_DestroyRequested = true;
    m_DestroyComponents.push_back(component.id());
}

void ObjectLifecycle::CollectForDestroy(SceneObject& object, std::vector<Component*>& out) {
    object.m_DestroyRequested = true;
    object.m_Destroying = true;
    for (auto& c : object.m_Components) {
        if (c->m_Serial == 0) continue;  // already collected
        c->m_DestroyRequested = true;
        out.push_back(c.get());
    }
    for (auto& child : object.m_Children) CollectForDestroy(*child, out);
}

void ObjectLifecycle::ForgetComponent(Component* c) {
    m_Routines.StopAllOwnedBy(c->id());
    m_Index.Remove(c);
    c->m_Serial = 0;  // marks it as forgotten; the lists drop it in Compact
    m_NeedsCompact = true;
}

void ObjectLifecycle::Compact() {
    if (!m_NeedsCompact) return;
    auto gone = [](const Component* c) { return c->m_Serial == 0; };
    std::erase_if(m_StartQueue, gone);
    std::erase_if(m_Updaters, gone);
    std::erase_if(m_LateUpdaters, gone);
    std::erase_if(m_BatchCreated, gone);
    m_NeedsCompact = false;
}

void ObjectLifecycle::RunDestroyHooks(const std::vector<Component*>& dying) {
    // Only components that were created get the matching destruction hook.
    for (Component* c : dying)
        if (c->m_Created) c->OnDestroy();
}

void ObjectLifecycle::RetireTrees(const std::vector<SceneObject*>& roots, std::vector<Component*>& lone) {
    ComponentList list(m_ComponentLists);
    std::vector<Component*>& dying = *list;
    for (SceneObject* o : roots) CollectForDestroy(*o, dying);
    // A component on a dying object goes with its object.
    std::erase_if(lone, [](Component* c) { return c->sceneObject().m_DestroyRequested; });
    dying.insert(dying.end(), lone.begin(), lone.end());
    // A hook may create objects under a dying tree or move some there; they are deleted with the tree,
    // so the trees are collected again after the hooks until nothing new turns up. Hooks that keep making
    // more would never end: past a bound, what they made is forgotten without its hooks.
    constexpr int kMaxHookPasses = 64;
    for (int pass = 0; !dying.empty(); ++pass) {
        if (pass < kMaxHookPasses) RunDestroyHooks(dying);
        for (Component* c : dying) ForgetComponent(c);
        dying.clear();
        for (SceneObject* o : roots) CollectForDestroy(*o, dying);
    }
    Compact();
}

void ObjectLifecycle::FlushDestroys() {
    assert(!m_Flushing && "FlushDestroys is not re-entered from a hook");
    if (m_DestroyObjects.empty() && m_DestroyComponents.empty()) return;
    m_Flushing = true;
    // An object whose ancestor dies too is deleted with that ancestor.
    auto dropNested = [](std::vector<SceneObject*>& roots) {
        std::erase_if(roots, [&](SceneObject* o) {
            for (SceneObject* p = o->parent(); p; p = p->parent())
                if (std::find(roots.begin(), roots.end(), p) != roots.end()) return true;
            return false;
        });
    };
    // OnDestroy hooks may ask for more destructions; they are carried out in the same flush.
    for (int guard = 0; guard < 64 && (!m_DestroyObjects.empty() || !m_DestroyComponents.empty()); ++guard) {
        // Swapped, so that both lists keep their capacity: hooks fill the requests anew meanwhile.
        m_FlushObjects.swap(m_DestroyObjects);
        m_FlushComponents.swap(m_DestroyComponents);

        ObjectList rootList(m_ObjectLists);
        std::vector<SceneObject*>& roots = *rootList;
        for (ObjectId id : m_FlushObjects)
            if (auto* o = static_cast<SceneObject*>(Object::Resolve(id))) roots.push_back(o);
        dropNested(roots);
        ComponentList loneList(m_ComponentLists);
        std::vector<Component*>& lone = *loneList;
        for (ObjectId id : m_FlushComponents)
            if (auto* c = static_cast<Component*>(Object::Resolve(id))) lone.push_back(c);
        m_FlushObjects.clear();
        m_FlushComponents.clear();

        RetireTrees(roots, lone);

        // Lone components first: a hook may have moved their object into a dying tree.
        for (Component* c : lone) c->sceneObject().RemoveComponent(c).reset();
        // A hook may also have moved one dying root under another.
        dropNested(roots);
        for (SceneObject* o : roots) {
            std::unique_ptr<SceneObject> owned = o->Detach();
            owned.reset();
        }
    }
    m_Flushing = false;
}

void ObjectLifecycle::DestroyNow(std::unique_ptr<SceneObject> object) {
    if (!object) return;
    ObjectList roots(m_ObjectLists);
    roots->push_back(object.get());
    ComponentList lone(m_ComponentLists);
    RetireTrees(*roots, *lone);
    object.reset();
}

}  // namespace ym
