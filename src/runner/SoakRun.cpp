/*
 * Plays one case from a fresh engine to an Outcome. Replay and Explore differ only in where
 * actions come from: each wraps its source in a function that returns nothing at the end, and both
 * hand it to Play. Play sets up the engine, loads the level and runs the actions, checking after
 * each one; the first failure fixes the outcome and ends the run.
 */
#include "runner/SoakRun.h"

#include <memory>
#include <string_view>

#include "platform/Engine.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "profile/User.h"
#include "runner/ScriptRunner.h"
#include "runner/ScriptTargets.h"
#include "runner/YardInvariants.h"
#include "yard/GameSetup.h"

namespace ym {

namespace {

using Kind = SoakRun::Outcome::Kind;

// Names the kinds that need no point on the screen, so a kind added later counts as a tap until it
// is listed here.
bool Taps(ScriptAction::Kind kind) {
    return kind != ScriptAction::Kind::Wait && kind != ScriptAction::Kind::WaitIdle &&
           kind != ScriptAction::Kind::Back && kind != ScriptAction::Kind::Hint;
}

// The engine's log, which also keeps the first error the game logs (the log itself drops old lines
// in a long run).
class SoakLog : public LogSink {
public:
    void Write(Level level, std::string_view text) override {
        LogSink::Write(level, text);
        // Copied into a string of its own, as the view need not outlive the call. Later errors are
        // ignored, so the first one is what gets reported.
        if (level == Level::Error && !m_Error) m_Error = std::string(text);
    }
    const std::optional<std::string>& error() const { return m_Error; }

private:
    std::optional<std::string> m_Error;
};

}  // namespace

const char* SoakRun::KindName(Outcome::Kind kind) {
    switch (kind) {
        case Kind::Passed:
            return "passed";
        case Kind::Unloadable:
            return "unloadable";
        case Kind::Unplayable:
            return "unplayable";
        case Kind::Stuck:
            return "stuck";
        case Kind::Broken:
            return "broken";
    }
    return "?";
}

// Text that matches none of these three names, an unknown one included, gives false.
bool SoakRun::Fails(std::string_view kindName) {
    return kindName == KindName(Kind::Unloadable) || kindName == KindName(Kind::Stuck) ||
           kindName == KindName(Kind::Broken);
}

SoakRun::Outcome SoakRun::Replay(const SoakCase& soakCase, bool skipUntappable, const Recorder& record) {
    std::size_t next = 0;
    const Source source = [&]() -> std::optional<ScriptAction> {
        if (next >= soakCase.script.size()) return std::nullopt;
        return soakCase.script[next++];
    };
    return Play(soakCase, source, skipUntappable, nullptr, record);
}

SoakRun::Outcome SoakRun::Explore(const SoakCase& start, int count, const MonkeyActions::Draw& draw,
                                  Script& played, const Recorder& record) {
    int drawn = 0;
    const Source source = [&]() -> std::optional<ScriptAction> {
        // Counts draws and not plays: if 30 of 100 drawn actions have nothing to tap, `played`
        // ends up with at most 70.
        if (drawn++ >= count) return std::nullopt;
        return MonkeyActions::Next(draw);
    };
    return Play(start, source, true, &played, record);
}

SoakRun::Outcome SoakRun::Play(const SoakCase& start, const Source& next, bool skipUntappable, Script* played,
                               const Recorder& record) {
    Outcome outcome;
    // Returns false in every case, so that a step can record its failure and stop in a single
    // return statement.
    auto fail = [&outcome](Kind kind, std::string detail) {
        outcome.kind = kind;
        outcome.detail = std::move(detail);
        return false;
    };
    EngineOptions options;
    options.seed = start.seed;
    Engine engine(options);
    auto ownedLog = std::make_unique<SoakLog>();
    // Taken before the move below, which leaves ownedLog null. The engine owns the log from then
    // on, so the reference is good only as long as the engine lives.
    const SoakLog& log = *ownedLog;
    ownedLog->setEcho(false);
    engine.SetLog(std::move(ownedLog));
    auto store = std::make_unique<MemoryKeyValueStore>();
    // The profile is stored before the setup and the level load, so that whatever reads it there
    // finds the case's own.
    store->SetString(User::kKey, start.profile.ToJson());
    engine.SetStore(std::move(store));
    GameSetup::Install(engine);
    ScriptRunner runner(engine, {});

    // After every action: the log and the profile at once, the yard whenever it rests.
    auto check = [&]() {
        std::string broken;
        if (log.error()) return fail(Kind::Broken, "logged: " + *log.error());
        if (!YardInvariants::CheckProfile(broken)) return fail(Kind::Broken, broken);
        if (runner.IsIdle() && !YardInvariants::CheckAtRest(broken)) return fail(Kind::Broken, broken);
        return true;
    };
    auto play = [&]() {
        std::string error;
        if (!runner.LoadLevel(std::to_string(start.level), error)) return fail(Kind::Unloadable, error);
        if (!check()) return false;
        while (const auto action = next()) {
            Vec2 point;
            if (Taps(action->kind) && !ScriptTargets::TapPoint(*action, point, error)) {
                // Skips the recording and the count below as well, so a skipped action leaves no
                // trace in the outcome or in `played`.
                if (skipUntappable) continue;
                return fail(Kind::Unplayable, error);
            }
            if (record) record(*action);
            // Added before the action runs, so that a script that fails ends with the action that
            // failed.
            if (played) played->push_back(*action);
            ++outcome.actions;
            // Once its target is found, only a wait for rest can fail.
            if (!runner.RunAction(*action, error)) return fail(Kind::Stuck, error);
            if (!check()) return false;
        }
        // The check after an action passes over the yard while it still moves, so this last wait
        // makes sure that the resting yard is checked once.
        if (!runner.WaitIdle())
            return fail(Kind::Stuck, "the yard did not come to rest after the last action");
        return check();
    };
    // The result is already in `outcome`, so the return value is not needed. The frame and profile
    // are then filled in for failed runs too, while the engine still exists.
    play();
    outcome.frame = engine.time().frameCount;
    outcome.profile = User::data();
    return outcome;
}

}  // namespace ym
