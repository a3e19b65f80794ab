#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "runner/Script.h"

namespace ym {

class Component;
class Engine;
class LevelInfo;
class RailBranch;

// Plays a level headless from a script of actions and reports what happened. The same code serves
// the yardmaster-sim executable, the level tests and the tooling.
class ScriptRunner {
public:
    static constexpr double kIdleLimit = 60.0;

    struct Options {
        float dt = 1.0f / 60.0f;
    };

    ScriptRunner(Engine& engine, Options options);

    // Registers the level (a file path, "Level_N" or just "N") as a scene and loads it; false with a
    // one-line reason for a bad level.
    bool LoadLevel(const std::string& fileOrName, std::string& error);
    // Starts as the game does: the start-up scene, which loads the saved profile's level.
    bool Start(std::string& error);
    // Runs every action; false with a reason when an action cannot be carried out.
    bool Run(const Script& script, std::string& error);
    bool RunAction(const ScriptAction& action, std::string& error);

    // Steps until the yard is still (no railcar or locomotive moving, nothing pending) or the limit.
    bool WaitIdle(double limitSeconds = kIdleLimit);
    void Wait(double seconds);
    bool IsIdle() const;

    // The report: frame, time, branches, selection, history and events.
    nlohmann::ordered_json Report() const;

    LevelInfo* level() const;

private:
    bool StepUntilLevelReady(double limitSeconds);
    void Step();

    Engine& m_Engine;
    Options m_Options;
};

}  // namespace ym
