#include "runner/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "advice/YardIdle.h"
#include "levelfile/LevelParser.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/scene/AsyncOperation.h"
#include "profile/User.h"
#include "runner/ScriptTargets.h"
#include "runner/SimReport.h"
#include "screens/ScreenManager.h"
#include "track/RailBranch.h"
#include "yard/GameSetup.h"
#include "yard/LevelCatalog.h"
#include "yard/LevelInfo.h"

namespace ym {

ScriptRunner::ScriptRunner(Engine& engine, Options options) : m_Engine(engine), m_Options(options) {
    m_Engine.trace().setEnabled(true);
}

void ScriptRunner::Step() {
    m_Engine.Step(m_Options.dt);
}

LevelInfo* ScriptRunner::level() const {
    return FindFirst<LevelInfo>();
}

bool ScriptRunner::LoadLevel(const std::string& fileOrName, std::string& error) {
    std::filesystem::path file = fileOrName;
    std::string scene;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        scene = "Sim_" + file.stem().string();
    } else {
        std::string name = fileOrName;
        if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.front()))) name = "Level_" + name;
        file = LevelCatalog::DefaultFolder() / (name + ".json");
        scene = name;
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = fileOrName + ": no such level file or level name";
            return false;
        }
        // Played as the game plays that level: its caption, its analytics and the level a win
        // raises to all follow the profile's level.
        const std::string digits = name.rfind("Level_", 0) == 0 ? name.substr(6) : std::string();
        if (!digits.empty() && digits.size() < 9 &&
            std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            User::data().level = std::stoi(digits);
    }
    // Check the file first, so that a bad level gives its own error rather than a failed load.
    if (!LevelParser::ParseFile(file, error)) return false;
    LevelCatalog::RegisterFile(m_Engine.scenes(), scene, file);
    auto operation = m_Engine.scenes().LoadSceneAsync(scene, LoadSceneMode::Single);
    for (int i = 0; i < 10 && !operation->isDone(); ++i) Step();
    if (operation->failed()) {
        error = operation->error();
        return false;
    }
    if (!StepUntilLevelReady(5.0)) {
        error = scene + ": the level did not assemble";
        return false;
    }
    return true;
}

bool ScriptRunner::StepUntilLevelReady(double limitSeconds) {
    const double end = m_Engine.time().unscaledTime + limitSeconds;
    // Ready once a level has been built, its branches have assembled (one physics step later) and
    // the view has been uncovered.
    while (m_Engine.time().unscaledTime < end) {
        if (LevelInfo* info = level()) {
            bool assembled = true;
            for (const auto& [id, branch] : info->sidings)
                assembled = assembled && branch && !branch->rails().empty();
            if (assembled && IsIdle()) return true;
        }
        Step();
    }
    return false;
}

bool ScriptRunner::Start(std::string& error) {
    auto operation = m_Engine.scenes().LoadSceneAsync(GameSetup::kStartupScene, LoadSceneMode::Single);
    Step();
    if (operation->failed()) {
        error = operation->error();
        return false;
    }
    if (!StepUntilLevelReady(10.0)) {
        // The log is not shown by headless runs: the load's own reason goes into the error.
        const auto& load = ScreenManager::asyncOperation();
        error = "the saved level did not load";
        if (load && load->failed()) error += ": " + load->error();
        return false;
    }
    return true;
}

bool ScriptRunner::Run(const Script& script, std::string& error) {
    for (const ScriptAction& action : script)
        if (!RunAction(action, error)) return false;
    return true;
}

bool ScriptRunner::RunAction(const ScriptAction& action, std::string& error) {
    switch (action.kind) {
        case ScriptAction::Kind::Wait:
            Wait(action.seconds);
            return true;
        case ScriptAction::Kind::WaitIdle:
            // A yard that never comes to rest is a fault of the level or the game, not a success.
            if (!WaitIdle()) {
                error = "waitIdle: the yard did not come to rest within " +
                        std::to_string(static_cast<int>(kIdleLimit)) + " s";
                return false;
            }
            return true;
        case ScriptAction::Kind::Back:
            m_Engine.input().QueueBackKey();
            Step();
            return true;
        case ScriptAction::Kind::Hint: {
            // The watch judges a yard some frames after it comes to rest: the hint waits for it.
            const double end = m_Engine.time().unscaledTime + kIdleLimit;
            Step();
            while (!ScriptTargets::IsJudged(m_Engine)) {
                if (m_Engine.time().unscaledTime >= end) {
                    error = "hint: the yard was not judged within " +
                            std::to_string(static_cast<int>(kIdleLimit)) + " s";
                    return false;
                }
                Step();
            }
            ScriptTargets::ShowHint();
            Step();
            return true;
        }
        default: {
            // Every other action is a real tap, at the screen point where its target shows.
            Vec2 point;
            if (!ScriptTargets::TapPoint(action, point, error)) return false;
            m_Engine.input().QueueTap(point);
            Step();
            return true;
        }
    }
}

void ScriptRunner::Wait(double seconds) {
    const double end = m_Engine.time().time + seconds - 1e-9;
    // Time scale 0 would never get there: real time bounds the wait as well.
    const double realEnd = m_Engine.time().unscaledTime + seconds + kIdleLimit;
    while (m_Engine.time().time < end && m_Engine.time().unscaledTime < realEnd) Step();
}

bool ScriptRunner::IsIdle() const {
    return YardIdle::IsIdle(m_Engine);
}

bool ScriptRunner::WaitIdle(double limitSeconds) {
    const double end = m_Engine.time().unscaledTime + limitSeconds;
    // At least one frame, so that what the last action started has begun.
    Step();
    while (!IsIdle()) {
        if (m_Engine.time().unscaledTime >= end) return false;
        Step();
    }
    return true;
}

nlohmann::ordered_json ScriptRunner::Report() const {
    return SimReport::Build(m_Engine);
}

}  // namespace ym
