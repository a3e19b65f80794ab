#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "profile/UserData.h"
#include "support/RunnerFixture.h"

namespace ym {

class Component;
class Game;
class MemoryKeyValueStore;
class RecordingAnalyticsSink;

namespace test {

// The whole game on a fresh headless engine: everything a run registers, a profile and an attempt
// counter that start afresh, and a script runner to drive the game the way a player would.
class GameTest : public RunnerTest {
protected:
    // The engine's default backends.
    MemoryKeyValueStore& store() const;
    RecordingAnalyticsSink& analytics() const;

    // Puts a profile into the store, to be read by the first access (call before Start).
    void SetStoredProfile(const UserData& data);
    // The "USER" entry as the last flush made it durable ("" when never flushed).
    std::string Stored() const;

    // Registers a level scene from inline level JSON (replacing one of that name).
    void RegisterLevel(const std::string& sceneName, const std::string& json);
    // Registers every scene from Level_3 to Level_49 as one small playable level whose name is its
    // scene, so that the reused scenes of levels 50 and beyond all exist.
    void RegisterReusableScenes();

    // Starts as the game does, from the start-up scene; fails the test when the level does not load.
    void Start();
    // A tap on siding `from`, then one on `to`.
    void Move(const std::string& from, const std::string& to);
    // Plays moves written "A>B C>D", waiting for the yard to stand still after every move but the last.
    void Play(const std::string& moves);
    void Do(ScriptAction::Kind kind);
    // A real tap on a UI widget, at the screen point where it shows.
    void TapUI(Component* widget);

    // Steps frames until `done` holds; false when `limitSeconds` of real time pass first.
    bool StepUntil(const std::function<bool()>& done, double limitSeconds = 10.0);

    // The analytics events in short: "level_start 3/2" is a level start at level 3, attempt 2.
    std::vector<std::string> Events() const;
    std::string ActiveScene() const;
    // The level scene's Game (nullptr between scenes).
    static Game* CurrentGame();
    std::vector<std::string> LogLines(LogSink::Level level) const;
};

// A small level that any test can play: two moves win it ("A>B A>C"); no tutorial.
inline constexpr const char* kTwoMoveLevel = R"({
  "name": "Two Moves",
  "sidings": [
    {"id": "A", "rails": 2, "railcars": ["blue", "red"]},
    {"id": "B", "rails": 2, "railcars": ["red"]},
    {"id": "C", "rails": 2, "railcars": ["blue"]}
  ]
})";

}  // namespace test
}  // namespace ym
