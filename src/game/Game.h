#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "track/LevelOutcome.h"

namespace ym {

class Canvas;
class SceneObject;

// The controller of one level scene: the level's start, win, loss and retry.
class Game : public LevelOutcome {
public:
    enum class State { Play = 0, Win = 1, Lose = 2 };

    // Level data: the level's HUD canvas.
    Ref<Canvas> m_Canvas;

    State state = State::Play;
    // The number of the current try at the profile's level; 1 when the program (its engine) starts;
    // not saved.
    static int& attemptNum();

    void OnCreate() override;

    // Loads the scene of the profile's level.
    static void StartGame();
    // "Level_" and the scene number: the level itself below 50, from 50 on a random one of 3 to 49.
    static std::string GetSceneName(int level);
    // One more attempt at the profile's level, loaded at once.
    static void Retry();

    void Win() override;
    void Lose() override;
    bool lost() const override { return state == State::Lose; }
    void Retry(float delay);
    // Puts an object onto the level's HUD canvas at its centre, at full scale.
    void AddToCanvas(SceneObject* object);

private:
    Routine CoWin();
    Routine CoRetry(float delay);
    void StopAllLocomotives();
    void AngryAllPassenger();
    int LevelUp();
    static void LoadLevel(int level);
};

}  // namespace ym
