#include "app/soak/SoakCommand.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "app/soak/SoakChild.h"
#include "platform/text/NumberText.h"
#include "platform/text/TextFile.h"
#include "profile/User.h"
#include "runner/ScriptShrinker.h"
#include "runner/SoakCase.h"
#include "runner/SoakRun.h"

namespace ym {

namespace fs = std::filesystem;

namespace {

// The defaults are the ones Usage() prints, so a change here needs the same change there.
struct Options {
    uint64_t first = 1;
    uint64_t seeds = 49;
    int level = 0;  // 0: every seed picks its own
    int actions = 100;
    int jobs = 2;
    int timeout = 600;
    bool shrink = true;
    fs::path cases = "soak-findings";
    // One given run instead of random ones.
    std::string script;
    // Run refuses a profile without a script. Left empty, the given run keeps the profile a new
    // SoakCase starts with.
    std::string profile;
    uint64_t seed = 1;
    // Kept cases to replay.
    std::vector<std::string> replay;
};

// The file's text, or false with a one-line reason naming it.
bool ReadFile(const std::string& file, std::string& text, std::string& error) {
    TextFile read = TextFile::Read(file);
    if (!read.ok()) {
        error = file + ": " + read.Reason();
        return false;
    }
    text = std::move(read.text);
    return true;
}

// Counts up from Level_1 and stops at the first gap: with levels 1, 2 and 4 present it returns 2,
// so level files must be numbered without holes.
int LevelCount() {
    int n = 0;
    while (fs::exists(fs::path(YM_RESOURCE_DIR) / "levels" / ("Level_" + std::to_string(n + 1) + ".json")))
        ++n;
    return n;
}

// A run's start from its seed: its level and a profile rich in coins and boosters, so that every
// booster can always be used, bought or not.
SoakCase StartOf(uint64_t seed, const Options& options, int levels) {
    std::mt19937_64 random(seed);
    SoakCase start;
    start.seed = seed;
    // Seeds count from 1 here, hence the shift: with 49 levels, seed 49 plays level 49 and seed 50
    // gives 1 + 49 % 49 = 1. `levels` must not be 0, which RandomSoak rules out before it calls
    // this.
    start.level = options.level > 0 ? options.level : 1 + static_cast<int>((seed - 1) % levels);
    UserData& p = start.profile;
    p.level = start.level;
    // Each draw is a statement of its own, so their order is fixed and a seed gives the same
    // profile on every call. Adding or moving a draw changes the fields drawn after it, and old
    // seeds then no longer repeat their runs.
    p.money = 100000 + static_cast<int32_t>(random() % 100000);
    p.gift_progress = static_cast<int32_t>(random() % 11);
    p.gift_level = 1 + static_cast<int32_t>(random() % 6);
    // Booster counts run from 0 to 5; the money above pays for those that start at 0.
    p.undo = static_cast<int32_t>(random() % 6);
    p.rail = static_cast<int32_t>(random() % 6);
    p.swap = static_cast<int32_t>(random() % 6);
    p.unlock = static_cast<int32_t>(random() % 6);
    return start;
}

// The start is captured by copy, so the body doesn't depend on the caller's temporaries. The
// generator is made inside the body, so each call begins the same sequence of choices again.
SoakChild::Body ExploreBody(const SoakCase& start, int actions) {
    return [start, actions](const SoakRun::Recorder& record) {
        // A stream of its own for the actions: the game's random source stays the engine's.
        std::mt19937_64 random(~start.seed);
        // This script stays in the child's memory and is lost with it; what the parent gets as
        // played comes from the actions passed to `record`.
        Script played;
        return SoakRun::Explore(
            start, actions,
            [&random](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); }, played,
            record);
    };
}

// Replays strictly, as yardmaster-sim would: an action with nothing to tap ends the run.
SoakChild::Body ReplayBody(const SoakCase& soakCase, bool skipUntappable) {
    // With skipUntappable false a failure must repeat action for action, as Keep needs;
    // ReplayCases passes true.
    return [soakCase, skipUntappable](const SoakRun::Recorder& record) {
        return SoakRun::Replay(soakCase, skipUntappable, record);
    };
}

std::string Describe(const SoakResult& result) {
    return result.kind + (result.detail.empty() ? "" : ": " + result.detail);
}

// Writes the case, and beside it the script and the store file that replay it in yardmaster-sim or the
// window; returns the case's path.
fs::path WriteCase(const SoakCase& soakCase, const fs::path& folder, std::ostream& err) {
    // Taking the error code keeps a folder that cannot be made from throwing, so the soak goes on
    // to its other failures.
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Level 3 with seed 52 becomes "level3-seed52"; a later failure with the same level and seed
    // writes over these files.
    const std::string name =
        "level" + std::to_string(soakCase.level) + "-seed" + std::to_string(soakCase.seed);
    const fs::path file = folder / (name + ".json");
    std::ofstream(file) << soakCase.ToText();
    std::ofstream(folder / (name + ".script")) << ScriptToJson(soakCase.script).dump() << '\n';
    // The profile record sits under the user key, where GivenRun looks for it when the file comes
    // back through --profile.
    std::ofstream(folder / (name + ".profile"))
        << nlohmann::json{{User::kKey, soakCase.profile.ToJson()}}.dump() << '\n';
    if (!fs::exists(file)) err << "yardmaster-soak: cannot write " << file.string() << '\n';
    return file;
}

// Shrinks a failed run to the actions its failure needs and writes it as a case.
void Keep(SoakCase soakCase, const SoakResult& failure, const Options& options, std::ostream& out,
          std::ostream& err) {
    // Only the actions played up to the failure matter, so they replace whatever script the case
    // came with.
    soakCase.script = failure.played;
    soakCase.found = Describe(failure);
    const std::string signature = failure.Signature();
    // A candidate counts only if it fails with the same signature; otherwise shrinking could drift
    // from, say, a crash to an unrelated stuck yard. Each try is a child process of its own, so a
    // crash or a hang doesn't end the shrinking.
    const auto fails = [&](const Script& candidate) {
        SoakCase c = soakCase;
        c.script = candidate;
        const SoakResult r = SoakChild::Run(ReplayBody(c, false), options.timeout);
        return r.failed() && r.Signature() == signature;
    };
    // Shrinking relies on the failure repeating. If the full script doesn't bring it back, the
    // answers for shorter ones would mean nothing, so the case is written unshrunk.
    if (!fails(soakCase.script)) {
        out << "  it does not fail the same way on replay; kept as it was played\n";
    } else if (options.shrink) {
        const std::size_t before = soakCase.script.size();
        soakCase.script = ScriptShrinker::Shrink(soakCase.script, fails);
        out << "  shrunk from " << before << " to " << soakCase.script.size() << " actions\n";
    }
    out << "  kept as " << WriteCase(soakCase, options.cases, err).string() << '\n';
}

int RandomSoak(const Options& options, std::ostream& out, std::ostream& err) {
    const int levels = LevelCount();
    if (levels == 0) {
        err << "yardmaster-soak: no level files in " << YM_RESOURCE_DIR << "/levels\n";
        return SoakCommand::kBad;
    }
    struct Running {
        SoakChild child;
        uint64_t seed;
    };
    // Children end in any order, and waitpid names them only by process id, so that id leads back
    // to the seed and the child's files.
    std::map<pid_t, Running> running;
    // Holds the seed whose failure was collected first, which with several jobs need not be the
    // lowest.
    std::map<std::string, uint64_t> firstOfSignature;
    std::vector<std::pair<uint64_t, SoakResult>> toKeep;
    uint64_t next = options.first;
    // One past the last seed: first 1 with 49 seeds gives 50. The limits Run sets on --first and
    // --seeds keep this sum from overflowing.
    const uint64_t end = options.first + options.seeds;
    std::size_t failed = 0, played = 0;
    while (next < end || !running.empty()) {
        // Fills the free places before waiting, so up to `jobs` children run at once; near the end
        // no seeds are left and the loop only collects.
        while (running.size() < static_cast<std::size_t>(options.jobs) && next < end) {
            SoakChild child;
            if (!child.Start(ExploreBody(StartOf(next, options, levels), options.actions), options.timeout)) {
                err << "yardmaster-soak: cannot start a child process\n";
                return SoakCommand::kBad;
            }
            running.emplace(child.pid(), Running{child, next});
            ++next;
        }
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            // A signal can interrupt the wait though no child has ended; the loop then simply
            // waits again.
            if (errno == EINTR) continue;
            break;
        }
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        // Copied out now, because erasing the entry below makes `it` unusable.
        const uint64_t seed = it->second.seed;
        const SoakResult result = it->second.child.Finish(status);
        running.erase(it);
        played += result.played.size();
        if (!result.failed()) continue;
        ++failed;
        const SoakCase start = StartOf(seed, options, levels);
        out << "seed " << seed << " (level " << start.level << ", " << result.played.size()
            << " actions): " << Describe(result) << '\n';
        // emplace leaves an existing entry alone, so a repeated signature yields the earlier seed
        // and isn't kept twice. Three runs with one signature count as 3 failed but give one case.
        const auto [first, isNew] = firstOfSignature.emplace(result.Signature(), seed);
        if (isNew)
            toKeep.emplace_back(seed, result);
        else
            out << "  the same failure as seed " << first->second << '\n';
    }
    // Shrinking replays again and again: after the soak, once per kind of failure.
    for (const auto& [seed, result] : toKeep) {
        out << "seed " << seed << ":\n";
        Keep(StartOf(seed, options, levels), result, options, out, err);
    }
    out << "soak: " << options.seeds << " runs (seeds " << options.first << " to " << end - 1 << ", "
        << options.actions << " actions each, " << played << " played), " << failed << " failed\n";
    return failed == 0 ? SoakCommand::kOk : SoakCommand::kFailed;
}

// One given run: a level, a seed, a script and a profile, as yardmaster-sim takes them.
int GivenRun(const Options& options, std::ostream& out, std::ostream& err) {
    std::string text, error;
    // Reading and parsing share `error`, so one message below serves both ways to fail.
    const auto script =
        ReadFile(options.script, text, error) ? ParseScript(text, options.script, error) : std::nullopt;
    if (!script) {
        err << "yardmaster-soak: " << error << '\n';
        return SoakCommand::kBad;
    }
    SoakCase given;
    given.level = options.level;
    given.seed = options.seed;
    given.script = *script;
    if (!options.profile.empty()) {
        // The store file as yardmaster-sim takes it: {"USER": "<the profile record>"}. Read here
        // rather than opened as a store, which would move an unreadable file aside.
        if (!ReadFile(options.profile, text, error)) {
            err << "yardmaster-soak: " << error << '\n';
            return SoakCommand::kBad;
        }
        // Without exceptions, malformed text gives a discarded value that is no object, so
        // `record` becomes end() and the check below catches it. That check tests for end() first,
        // as the later parts dereference `record`.
        const auto store = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        const auto record = store.is_object() ? store.find(User::kKey) : store.end();
        if (record == store.end() || !record->is_string() ||
            !UserData::FromJson(record->get<std::string>(), given.profile)) {
            err << "yardmaster-soak: " << options.profile << ": no readable profile under \"" << User::kKey
                << "\"\n";
            return SoakCommand::kBad;
        }
    }
    const SoakResult result = SoakChild::Run(ReplayBody(given, false), options.timeout);
    out << options.script << " (level " << given.level << ", seed " << given.seed << "): " << Describe(result)
        << '\n';
    if (!result.failed()) return SoakCommand::kOk;
    Keep(given, result, options, out, err);
    return SoakCommand::kFailed;
}

// Replays kept cases as the tests do, leaving out taps that find nothing to tap.
int ReplayCases(const Options& options, std::ostream& out, std::ostream& err) {
    // A failed case doesn't stop the rest, but an unreadable one ends the command at once with
    // kBad, even after earlier failures.
    int failed = 0;
    for (const std::string& file : options.replay) {
        std::string text, error;
        const auto soakCase = ReadFile(file, text, error) ? SoakCase::Parse(text, file, error) : std::nullopt;
        if (!soakCase) {
            err << "yardmaster-soak: " << error << '\n';
            return SoakCommand::kBad;
        }
        const SoakResult result = SoakChild::Run(ReplayBody(*soakCase, true), options.timeout);
        out << file << ": " << Describe(result) << '\n';
        failed += result.failed() ? 1 : 0;
    }
    return failed == 0 ? SoakCommand::kOk : SoakCommand::kFailed;
}

}  // namespace

const char* SoakCommand::Usage() {
    return "usage: yardmaster-soak [--seeds N] [--first SEED] [--level N] [--actions N] [--jobs N]\n"
           "                       [--cases DIR] [--timeout SECONDS] [--no-shrink]\n"
           "       yardmaster-soak --level N --script FILE [--seed N] [--profile FILE] [--cases DIR]\n"
           "       yardmaster-soak --replay CASE...\n"
           "  --seeds    how many runs, one per seed (default 49: every level once)\n"
           "  --first    the first seed (default 1); seed S plays level 1 + (S - 1) mod the level count\n"
           "  --level    play this level in every run instead\n"
           "  --actions  random actions per run (default 100)\n"
           "  --jobs     runs at once, each in a child process (default 2)\n"
           "  --cases    where failing runs are written, shrunk, as cases (default soak-findings)\n"
           "  --timeout  seconds of real time before a run counts as hung (default 600)\n"
           "  --no-shrink  keep a failing run's actions as they were played\n"
           "  --script   check one given run (a yardmaster-sim script) and keep it if it fails;\n"
           "             --seed and --profile (a key-value store file) as yardmaster-sim takes them\n"
           "  --replay   replay kept cases\n"
           "Exit status: 0 no run failed, 1 a run failed, 2 bad usage.\n";
}

int SoakCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    auto bad = [&](const std::string& message) {
        err << "yardmaster-soak: " << message << " (see --help)\n";
        return kBad;
    };
    bool replay = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : std::string();
        auto number = [&](auto min, auto max, auto& into) {
            if (!hasValue || !NumberText::ParseWhole(value, min, max, into)) return false;
            ++i;
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            out << Usage();
            return kOk;
        } else if (replay) {
            options.replay.push_back(arg);
        } else if (arg == "--replay") {
            replay = true;
        } else if (arg == "--seeds") {
            if (!number(uint64_t{1}, uint64_t{100000000}, options.seeds))
                return bad("--seeds expects a count");
        } else if (arg == "--first") {
            if (!number(uint64_t{1}, UINT64_MAX / 2, options.first))
                return bad("--first expects a seed from 1");
        } else if (arg == "--seed") {
            if (!number(uint64_t{0}, UINT64_MAX, options.seed)) return bad("--seed expects a whole number");
        } else if (arg == "--level") {
            if (!number(1, 999, options.level)) return bad("--level expects a level number");
        } else if (arg == "--actions") {
            if (!number(1, 100000, options.actions)) return bad("--actions expects a count");
        } else if (arg == "--jobs") {
            if (!number(1, 256, options.jobs)) return bad("--jobs expects a count");
        } else if (arg == "--timeout") {
            if (!number(1, 86400, options.timeout)) return bad("--timeout expects seconds");
        } else if (arg == "--no-shrink") {
            options.shrink = false;
        } else if ((arg == "--cases" || arg == "--script" || arg == "--profile") && hasValue) {
            if (arg == "--cases") options.cases = value;
            if (arg == "--script") options.script = value;
            if (arg == "--profile") options.profile = value;
            ++i;
        } else {
            return bad("bad option " + arg);
        }
    }
    if (replay)
        return options.replay.empty() ? bad("--replay expects case files") : ReplayCases(options, out, err);
    if (!options.script.empty()) {
        if (options.level == 0) return bad("--script needs --level");
        return GivenRun(options, out, err);
    }
    if (!options.profile.empty()) return bad("--profile goes with --script");
    return RandomSoak(options, out, err);
}

}  // namespace ym
