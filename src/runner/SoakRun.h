#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runner/MonkeyActions.h"
#include "runner/Script.h"
#include "runner/SoakCase.h"

namespace ym {

// Plays one soak run headless, in this process: a fresh engine seeded with the case's seed, the
// case's profile in an in-memory store and its level, then action after action, checking the yard's
// invariants as it goes. A crash ends the process, which is why the soak plays each run in a child.
class SoakRun {
public:
    struct Outcome {
        enum class Kind {
            Passed,      // every action ran and nothing broke
            Unloadable,  // the level did not load: its file is gone, unreadable or invalid
            Unplayable,  // (replaying strictly) an action had nothing to tap
            Stuck,       // the yard did not come to rest
            Broken,      // an invariant broke, or the game logged an error
        };
        Kind kind = Kind::Passed;
        std::string detail;
        std::size_t actions = 0;  // how many actions ran
        // Where the run ended: its last frame and the profile then (a replay must end the same).
        int64_t frame = 0;
        UserData profile;
    };
    // Told of each action just before it runs, so that a crash in it still leaves it on record.
    using Recorder = std::function<void(const ScriptAction&)>;

    // Plays the case's script. With `skipUntappable`, an action with nothing to tap is left out, as a
    // tap beside everything would be; otherwise the run ends there as Unplayable (as yardmaster-sim
    // would stop).
    static Outcome Replay(const SoakCase& soakCase, bool skipUntappable, const Recorder& record = {});
    // Plays `count` actions drawn by MonkeyActions from the case's start (its script is not played);
    // the actions that ran go into `played`.
    static Outcome Explore(const SoakCase& start, int count, const MonkeyActions::Draw& draw, Script& played,
                           const Recorder& record = {});

    static const char* KindName(Outcome::Kind kind);
    // Whether a run that ended with the kind so named is a fault to report and keep. A strict
    // replay's action with nothing to tap is not: the script no longer fits the level, as happens to
    // most candidates while a run is shrunk. Named, since a soak child reports its end as text.
    static bool Fails(std::string_view kindName);

private:
    // The next action to play, or none at the end.
    using Source = std::function<std::optional<ScriptAction>()>;
    static Outcome Play(const SoakCase& start, const Source& next, bool skipUntappable, Script* played,
                        const Recorder& record);
};

}  // namespace ym
