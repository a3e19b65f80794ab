/*
 * Stamps each logged clip event with its object's x position and the current frame, and binds
 * EventLog's methods to the event names that test clips can fire.
 */
#include "AnimationTestSupport.h"

#include "platform/core/Time.h"

namespace ym::test {

void EventLog::Add(const std::string& what) {
    entries.push_back({what, sceneObject().localPosition().x, Time::frameCount()});
}

void RegisterEventLog() {
    AnimationEvents::Register<EventLog>("Mark", &EventLog::Mark);
    AnimationEvents::Register<EventLog>("OnUnlockEvent", &EventLog::OnUnlockEvent);
    AnimationEvents::Register<EventLog>("TakeInt", &EventLog::TakeInt);
    AnimationEvents::Register<EventLog>("TakeFloat", &EventLog::TakeFloat);
}

}  // namespace ym::test
