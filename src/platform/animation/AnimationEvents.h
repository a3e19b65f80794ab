#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace ym {

class SceneObject;

// The operations that clip events may call by name. C++ has no reflection, so each class says once
// which of its public operations clips may call, e.g. at start-up:
//
//   AnimationEvents::Register<Railcar>("OnUnlockEvent", &Railcar::OnUnlockEvent);
//
// When an event fires, every component of the animated object (in component order, enabled or not)
// whose dynamic type is a registered T for that name gets the call; a component that matches several
// registrations gets the one of its exact type, else the first registered. An operation may take
// nothing, the event's parameter (const std::string&, int or float; the default value when the event
// carries none) or the whole `const AnimationEvent&`. Registering the same class and name again
// replaces the earlier operation. The registry is process-wide.
class AnimationEvents {
public:
    using Call = std::function<void(Component&, const AnimationEvent&)>;

    template <class T>
    static void Register(std::string_view name, void (T::*fn)()) {
        Add<T>(name, [fn](Component& c, const AnimationEvent&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class T>
    static void Register(std::string_view name, void (T::*fn)(const std::string&)) {
        Add<T>(name,
               [fn](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*fn)(e.stringParameter); });
    }
    template <class T>
    static void Register(std::string_view name, void (T::*fn)(int)) {
        Add<T>(name,
               [fn](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*fn)(e.intParameter); });
    }
    template <class T>
    static void Register(std::string_view name, void (T::*fn)(float)) {
        Add<T>(name,
               [fn](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*fn)(e.floatParameter); });
    }
    template <class T>
    static void Register(std::string_view name, void (T::*fn)(const AnimationEvent&)) {
        Add<T>(name, [fn](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*fn)(e); });
    }

    // The id of a function name (made on first sight); clips keep it so that firing needs no lookup.
    static int Intern(std::string_view name);
    // Whether any class has registered an operation under this name.
    static bool IsRegistered(std::string_view name);

    // Calls the event's operation on the components of `object`; false when none of them has it.
    static bool Dispatch(SceneObject& object, const AnimationEvent& event);

private:
    using Matcher = bool (*)(Component*);
    template <class T>
    static bool IsA(Component* c) {
        return dynamic_cast<T*>(c) != nullptr;
    }
    template <class T>
    static void Add(std::string_view name, Call call) {
        static_assert(std::is_base_of_v<Component, T>, "event receivers are components");
        AddHandler(name, std::type_index(typeid(T)), &IsA<T>, std::move(call));
    }
    static void AddHandler(std::string_view name, std::type_index type, Matcher matches, Call call);
};

}  // namespace ym
