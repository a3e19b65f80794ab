#include "game/GameSetup.h"

#include "elements/RailcarLock.h"
#include "game/User.h"
#include "level/LevelCatalog.h"
#include "level/YardPrefabs.h"
#include "platform/Engine.h"
#include "platform/animation/AnimationEvents.h"
#include "railcar/Railcar.h"

namespace ym {

void GameSetup::RegisterAnimationEvents() {
    AnimationEvents::Register<Railcar>("OnUnlockEvent", &Railcar::OnUnlockEvent);
    AnimationEvents::Register<RailcarLock>("OnUnlockEvent", &RailcarLock::OnUnlockEvent);
}

void GameSetup::Install(Engine& engine) {
    RegisterAnimationEvents();
    // A new engine brings a new store: the profile is read from it on first use.
    User::Reset();
    YardPrefabs::Register(engine.resources());
    LevelCatalog::RegisterFolder(engine.scenes(), LevelCatalog::DefaultFolder());
}

}  // namespace ym
