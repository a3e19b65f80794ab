/*
 * Maps event function names to integer ids and keeps a list of handlers for each id, one per
 * component type. Registration fills the lists through AddHandler, and Dispatch walks an object's
 * components and picks at most one handler for each. One process-wide registry holds both the ids
 * and the lists, and nothing here takes a lock on it.
 */
#include "platform/animation/AnimationEvents.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "platform/core/SceneObject.h"

namespace ym {

namespace {

struct Handler {
    std::type_index type;
    bool (*matches)(Component*);
    AnimationEvents::Call call;
};

struct Registry {
    std::unordered_map<std::string, int> ids;
    // By function id. A deque, so that names first seen while an event is being delivered (a handler
    // that builds a clip) leave the list being walked in place.
    std::deque<std::vector<Handler>> handlers;
};

// Built on first use, so registrations made during static initialisation find it ready whichever
// source file runs first.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// An id is an index into `handlers`. Both containers grow together and no entry is removed, so an
// id kept by a clip stays valid.
int AnimationEvents::Intern(std::string_view name) {
    Registry& r = TheRegistry();
    auto [it, inserted] = r.ids.try_emplace(std::string(name), static_cast<int>(r.handlers.size()));
    if (inserted) r.handlers.emplace_back();
    return it->second;
}

// A name that was merely interned has an empty list and counts as unregistered. Asking does not
// create an id.
bool AnimationEvents::IsRegistered(std::string_view name) {
    const Registry& r = TheRegistry();
    auto it = r.ids.find(std::string(name));
    return it != r.ids.end() && !r.handlers[static_cast<std::size_t>(it->second)].empty();
}

void AnimationEvents::AddHandler(std::string_view name, std::type_index type, Matcher matches, Call call) {
    const int id = Intern(name);
    auto& list = TheRegistry().handlers[static_cast<std::size_t>(id)];
    // Replacing in place keeps the type's position, which decides between several base-class
    // matches.
    for (Handler& h : list) {
        if (h.type == type) {
            h.call = std::move(call);
            return;
        }
    }
    list.push_back(Handler{type, matches, std::move(call)});
}

bool AnimationEvents::Dispatch(SceneObject& object, const AnimationEvent& event) {
    Registry& r = TheRegistry();
    const int id = event.functionId >= 0 ? event.functionId : Intern(event.function);
    const auto& list = r.handlers[static_cast<std::size_t>(id)];
    if (list.empty()) return false;
    bool received = false;
    // Components added by a handler are not called for this event.
    const std::size_t count = object.componentCount();
    // The second bound covers handlers that remove components during the walk.
    for (std::size_t i = 0; i < count && i < object.componentCount(); ++i) {
        Component* c = object.GetComponentAt(i);
        if (c->isDestroying()) continue;
        const std::type_index type(typeid(*c));
        const Handler* chosen = nullptr;
        for (const Handler& h : list) {
            if (h.type == type) {
                chosen = &h;
                break;
            }
        }
        if (!chosen) {
            for (const Handler& h : list) {
                if (h.matches(c)) {
                    chosen = &h;
                    break;
                }
            }
        }
        if (!chosen) continue;
        received = true;
        chosen->call(*c, event);
    }
    return received;
}

}  // namespace ym
