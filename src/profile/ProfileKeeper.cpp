/*
 * Saves a changed profile on late update, on pausing and on destruction; OnDestroy needs the
 * subscription stored by OnCreate to remove the pause handler.
 */
#include "profile/ProfileKeeper.h"

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "profile/User.h"

namespace ym {

void ProfileKeeper::OnCreate() {
    sceneObject().SetKeepAlive();
    m_PauseSubscription = Engine::Current().applicationPausing.Add([] { User::SaveIfChanged(); });
}

void ProfileKeeper::OnLateUpdate() {
    User::SaveIfChanged();
}

void ProfileKeeper::OnDestroy() {
    Engine::Current().applicationPausing.Remove(m_PauseSubscription);
    User::SaveIfChanged();
}

}  // namespace ym
