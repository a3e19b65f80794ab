/*
 * Runs a level from its start report to the load of the next scene. Win and Lose each leave
 * State::Play, which shuts out any later result, then report and start a routine that waits before
 * loading. The profile supplies the level and the engine holds the attempt number, so both outlast
 * the scene. Reports read these values when sent, which is why they come before any change to
 * them.
 */
#include "game/Game.h"

#include <string>

#include "elements/Firework.h"
#include "elements/Passenger.h"
#include "game/LevelAnalytics.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/Random.h"
#include "platform/services/Trace.h"
#include "platform/ui/Canvas.h"
#include "profile/User.h"
#include "railcar/Locomotive.h"
#include "screens/ScreenManager.h"

namespace ym {

namespace {
struct Attempt {
    int number = 1;
};
}  // namespace

int& Game::attemptNum() {
    // Held by the engine rather than by Game, since each level load brings a new Game.
    return Engine::Current().Local<Attempt>().number;
}

void Game::OnCreate() {
    Application::setTargetFrameRate(60);
    LevelAnalytics::Report(LevelAnalytics::kLevelStart);
}

std::string Game::GetSceneName(int level) {
    // Level 49 gives Level_49. From 50 on the scene is drawn at each call, so a retry may bring a
    // different one.
    const int scene = level < 50 ? level : Random::Range(3, 50);
    return "Level_" + std::to_string(scene);
}

void Game::StartGame() {
    LoadLevel(User::data().level);
}

void Game::Retry() {
    attemptNum() += 1;
    LoadLevel(User::data().level);
}

void Game::Win() {
    // A level ends once: a second report (two trains finishing in one frame) must not raise the
    // level twice.
    if (state != State::Play) return;
    state = State::Win;
    if (Trace::enabled())
        Trace::Record("levelEnd", sceneObject().scene() ? sceneObject().scene()->name() : "", "Win");
    LevelAnalytics::Report(LevelAnalytics::kLevelComplete);
    // Reset after the report: a win on the third try is reported as attempt 3, and the next level
    // starts at 1.
    attemptNum() = 1;
    StartRoutine(CoWin());
    StopAllLocomotives();
    AngryAllPassenger();
}

Routine Game::CoWin() {
    if (Firework* firework = FindFirst<Firework>(true)) firework->sceneObject().SetActive(true);
    co_await Seconds(2.0);
    // The level rises after the two-second wait, so the win report still carries the level just
    // finished.
    const int level = LevelUp();
    LoadLevel(level);
}

void Game::Lose() {
    // Two bombs going off in one countdown lose the level once: one report, one retry.
    if (state != State::Play) return;
    state = State::Lose;
    if (Trace::enabled())
        Trace::Record("levelEnd", sceneObject().scene() ? sceneObject().scene()->name() : "", "Lose");
    LevelAnalytics::Report(LevelAnalytics::kLevelFail);
    // The attempt number goes up when the delay ends, so the failure is reported under the attempt
    // that failed.
    Retry(2.0f);
}

void Game::Retry(float delay) {
    StartRoutine(CoRetry(delay));
}

Routine Game::CoRetry(float delay) {
    co_await Seconds(delay);
    Retry();
}

void Game::AddToCanvas(SceneObject* object) {
    Canvas* canvas = m_Canvas.get();
    if (!object || !canvas) return;
    object->SetParent(&canvas->sceneObject());
    // Position and scale are relative to the parent, so they are set after the canvas becomes the
    // parent.
    object->setLocalPosition(Vec3(0.0f));
    object->setLocalScale(Vec3(1.0f));
}

void Game::StopAllLocomotives() {
    for (Locomotive* locomotive : FindAll<Locomotive>()) locomotive->setState(Locomotive::State::IDLE);
}

void Game::AngryAllPassenger() {
    for (Passenger* passenger : FindAll<Passenger>()) passenger->Angry();
}

int Game::LevelUp() {
    UserData::AddCapped(User::data().level, 1);
    User::Save();
    // Read back from the profile because the addition is capped.
    return User::data().level;
}

void Game::LoadLevel(int level) {
    ScreenManager::Load<Game>(GetSceneName(level), LoadSceneMode::Single, {}, true);
}

}  // namespace ym
