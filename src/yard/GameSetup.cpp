/*
 * Prepares a new engine for the game. Install registers the methods that clips call by name, the
 * yard and screen prefabs, the level scenes and the startup scene, and along the way applies the
 * settings and creates the profile object. The startup scene's objects are not made at this point:
 * they come from a function registered with the scene, which runs when that scene is built.
 */
#include "yard/GameSetup.h"

#include "elements/RailcarLock.h"
#include "feedback/HapticManager.h"
#include "game/Main.h"
#include "hud/HudBuilder.h"
#include "hud/LoadErrorScreen.h"
#include "platform/Engine.h"
#include "platform/animation/AnimationEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "profile/ProfileKeeper.h"
#include "profile/Settings.h"
#include "railcar/Railcar.h"
#include "screens/ScreenManager.h"
#include "screens/ScreenPrefabs.h"
#include "yard/LevelCatalog.h"
#include "yard/YardPrefabs.h"

namespace ym {

void GameSetup::RegisterAnimationEvents() {
    // One event name is registered for two types, each with its own method, so renaming the event
    // in the clips means changing both lines.
    AnimationEvents::Register<Railcar>("OnUnlockEvent", &Railcar::OnUnlockEvent);
    AnimationEvents::Register<RailcarLock>("OnUnlockEvent", &RailcarLock::OnUnlockEvent);
    // Clips cue sounds with this event (a lock opening, a button pressed).
    AnimationEvents::Register<AudioSource>("PlaySound", &AudioSource::Play);
}

void GameSetup::Install(Engine& engine) {
    RegisterAnimationEvents();
    // The game runs at 60 frames a second from the start (each level sets it again as it starts).
    engine.time().targetFrameRate = 60;
    YardPrefabs::Register(engine.resources());
    ScreenPrefabs::Register(engine.resources());
    engine.resources().RegisterPrefab(HudBuilder::kGiftScreenPath, HudBuilder::GiftScreen());
    engine.resources().RegisterPrefab(HudBuilder::kLoadErrorScreenPath, HudBuilder::LoadErrorScreen());
    engine.resources().RegisterPrefab(HudBuilder::kSettingsScreenPath, HudBuilder::SettingsScreen());
    Settings::Apply();
    ScreenManager::SetLoadFailedHandler(&LoadErrorScreen::Show);
    SceneObject::Create("Profile")->AddComponent<ProfileKeeper>();
    LevelCatalog::RegisterFolder(engine.scenes(), LevelCatalog::DefaultFolder());
    engine.scenes().RegisterScene(kStartupScene, [](Scene&, std::string&) {
        SceneObject* cameraObject = SceneObject::Create("Startup Camera");
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->setClearFlags(Camera::ClearFlags::SolidColor);
        // The level camera in LevelBuilder clears to the same colour; change both together, or the
        // background jumps when a level replaces this scene.
        camera->setBackgroundColor({0.62f, 0.82f, 0.93f, 1.0f});
        SceneObject::Create("Main")->AddComponent<Main>();
        SceneObject::Create("Haptics")->AddComponent<HapticManager>();
        return true;
    });
}

}  // namespace ym
