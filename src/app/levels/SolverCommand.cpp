#include "app/levels/SolverCommand.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>

#include "levelfile/LevelParser.h"
#include "levelfile/TrackLayout.h"
#include "levelfile/TrackValidator.h"
#include "platform/Engine.h"
#include "platform/text/NumberText.h"
#include "runner/ScriptRunner.h"
#include "solver/Solver.h"
#include "track/RailBranch.h"
#include "yard/GameSetup.h"
#include "yard/LevelInfo.h"

namespace ym {

namespace {

// The parsed command line. The solver options start at Solver's own defaults, and an option
// changes only its own field.
struct Arguments {
    std::string command;
    std::vector<std::string> files;
    Solver::Options solver;
    bool followTutorial = true;
};

// Reads the command line; false with a reason for a bad one.
bool Parse(const std::vector<std::string>& args, Arguments& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " expects a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--max-states") {
            const auto v = value("--max-states");
            if (!v) return false;
            if (!NumberText::ParseWhole(*v, std::size_t{1}, SIZE_MAX, out.solver.maxStates)) {
                error = "--max-states expects a whole number above 0";
                return false;
            }
        } else if (a == "--max-seconds") {
            const auto v = value("--max-seconds");
            if (!v) return false;
            double s = 0.0;
            if (!NumberText::ParseDecimal(*v, s) || !(s > 0.0)) {
                error = "--max-seconds expects seconds above 0";
                return false;
            }
            out.solver.maxSeconds = s;
        } else if (a == "--bfs") {
            out.solver.lowerBound = false;
        } else if (a == "--ignore-tutorial") {
            out.followTutorial = false;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (out.command.empty()) {
            out.command = a;
        } else {
            out.files.push_back(a);
        }
    }
    return true;
}

// Takes a share, not a percentage: 0.125 gives "12.5%".
std::string Percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", share * 100.0);
    return buf;
}

// Three decimals, so 1.5 gives "1.500 s".
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f s", s);
    return buf;
}

int RailCount(const LevelData& level) {
    int rails = 0;
    for (const SidingData& s : level.sidings) rails += s.rails;
    return rails;
}

int RailcarCount(const LevelData& level) {
    int cars = 0;
    for (const SidingData& s : level.sidings) cars += static_cast<int>(s.railcars.size());
    return cars;
}

// Parse, track check and a build through the level builder in a headless engine.
bool Validate(const std::string& file, LevelData& level, std::string& error) {
    auto parsed = LevelParser::ParseFile(file, error);
    if (!parsed) return false;
    // Filled before the later checks, so after a false return it may already hold the parsed
    // level. RunValidate reads it only after true.
    level = std::move(*parsed);
    // The track is checked on the layout alone, so a level that fails here never reaches the
    // builder.
    const TrackLayout layout = TrackLayout::Build(level);
    if (!TrackValidator::Check(layout, error)) {
        error = file + ": " + error;
        return false;
    }
    // Tested before the engine below is made, so that a caller running this in-process with an
    // engine of its own gets an error instead of a second engine.
    if (Engine::HasCurrent()) {
        error = file + ": cannot build: another engine is running in this process";
        return false;
    }
    // Local to the call, so each file is built in a fresh engine and nothing of one level's scene
    // is left for the next.
    Engine engine;
    engine.log().setEcho(false);
    GameSetup::Install(engine);
    // Used only to load the level; no script is played. Declared after the engine it refers to, so
    // it is destroyed first.
    ScriptRunner runner(engine, {});
    // Loads from the file name again, not from the level parsed above, which then serves as the
    // measure for the built scene.
    if (!runner.LoadLevel(file, error)) return false;
    const LevelInfo* info = runner.level();
    // The counts must agree before the loop, which uses one index for both lists.
    if (!info || info->sidings.size() != level.sidings.size()) {
        error = file + ": the built scene does not hold the level's sidings";
        return false;
    }
    // Compares sizes only: a siding with 5 rails and 3 railcars in the file must have 5 and 3 in
    // the scene. Colours and what the railcars carry are not compared.
    for (std::size_t i = 0; i < level.sidings.size(); ++i) {
        const RailBranch* branch = info->sidings[i].second.get();
        const SidingData& data = level.sidings[i];
        if (!branch || static_cast<int>(branch->rails().size()) != data.rails ||
            branch->railcars().size() != data.railcars.size()) {
            error = file + ": siding \"" + data.id + "\" did not assemble with its rails and railcars";
            return false;
        }
    }
    return true;
}

// Parsing alone, without the track check or the engine build that Validate does.
std::optional<LevelData> Read(const std::string& file, std::string& error) {
    return LevelParser::ParseFile(file, error);
}

// Lists what the level uses in a fixed order, whatever the order in the file. A level with locks,
// keys and a barrier gives "locks keys barriers".
std::string Mechanics(const LevelData& level) {
    bool hidden = false, locks = false, keys = false, bombs = false;
    for (const SidingData& s : level.sidings)
        for (const RailcarData& c : s.railcars) {
            hidden = hidden || c.hidden;
            locks = locks || c.lock.has_value();
            keys = keys || c.key.has_value();
            bombs = bombs || c.bomb.has_value();
        }
    std::string out;
    // Puts a space before each name but the first, so the result needs no trimming.
    auto add = [&](bool present, const char* name) {
        if (!present) return;
        if (!out.empty()) out += ' ';
        out += name;
    };
    add(hidden, "hidden");
    add(locks, "locks");
    add(keys, "keys");
    add(bombs, "bombs");
    add(!level.barriers.empty(), "barriers");
    add(!level.buttons.empty(), "buttons");
    add(!level.switches.empty(), "switches");
    add(!level.passengers.empty(), "passengers");
    add(!level.tutorial.empty(), "tutorial");
    return out.empty() ? "none" : out;
}

// Counts different colours, not railcars: red, red and blue give 2. A hidden railcar counts with
// the colour it has in the file.
int CountColours(const LevelData& level) {
    std::set<ElementColor> colours;
    for (const SidingData& s : level.sidings)
        for (const RailcarData& c : s.railcars) colours.insert(c.color);
    return static_cast<int>(colours.size());
}

int RunValidate(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (a.files.empty()) {
        err << "yardmaster-levels: validate expects level files\n";
        return SolverCommand::kBad;
    }
    // Becomes kBad at the first failing file and is never set back, so good files after it still
    // get their line but the exit code tells of the failure.
    int code = SolverCommand::kOk;
    for (const std::string& file : a.files) {
        LevelData level;
        std::string error;
        if (!Validate(file, level, error)) {
            err << error << '\n';
            code = SolverCommand::kBad;
            continue;
        }
        out << file << ": ok, " << level.sidings.size() << " sidings, " << RailCount(level) << " rails, "
            << RailcarCount(level) << " railcars\n";
    }
    return code;
}

// Builds the solver's rules for a parsed level. Build's reason gets the file name in front, which
// matters to stats, where several files share one error stream.
std::optional<SolverRules> Rules(const std::string& file, const LevelData& level, bool followTutorial,
                                 std::string& error) {
    auto rules = SolverRules::Build(level, error);
    if (!rules) {
        error = file + ": " + error;
        return std::nullopt;
    }
    // Set here because the callers keep the rules as const.
    rules->setFollowTutorial(followTutorial);
    return rules;
}

int RunSolve(const Arguments& a, std::ostream& out, std::ostream& err) {
    // Exactly one file, since standard output has to hold a single script.
    if (a.files.size() != 1) {
        err << "yardmaster-levels: solve expects one level file\n";
        return SolverCommand::kBad;
    }
    const std::string& file = a.files.front();
    std::string error;
    const auto level = Read(file, error);
    if (!level) {
        err << error << '\n';
        return SolverCommand::kBad;
    }
    const auto rules = Rules(file, *level, a.followTutorial, error);
    if (!rules) {
        err << error << '\n';
        return SolverCommand::kBad;
    }
    const Solver::Result result = Solver(*rules).Solve(a.solver);
    // Put together once, because all three outcomes below report the same figures.
    const std::string searched = std::to_string(result.statesExplored) + " states explored, " +
                                 std::to_string(result.statesStored) + " met, " + Seconds(result.seconds);
    switch (result.status) {
        case Solver::Result::Status::Solved: {
            out << "[\n";
            // A move is a tap on the siding it leaves and one on the siding it goes to, then a
            // wait so that the next tap meets a yard at rest. The comma is left out after the last
            // move, as JSON demands: of two moves only the first line has one. A win in no moves
            // prints an empty list.
            for (std::size_t i = 0; i < result.moves.size(); ++i) {
                const SolverRules::Move m = result.moves[i];
                out << "  {\"tap\": \"" << rules->sidingId(m.from) << "\"}, {\"tap\": \""
                    << rules->sidingId(m.to) << "\"}, {\"waitIdle\": true}"
                    << (i + 1 < result.moves.size() ? "," : "") << '\n';
            }
            out << "]\n";
            // The summary goes to the error stream, so that the output can be saved as a script
            // unchanged.
            err << file << ": solved in " << result.moves.size() << " moves (" << searched << ")\n";
            return SolverCommand::kOk;
        }
        // Unsolvable is an answer about the level, while out of bound leaves the question open and
        // a larger limit may settle it. Both give the same exit code; only the message tells them
        // apart.
        case Solver::Result::Status::Unsolvable:
            err << file << ": unsolvable: no win is reachable (" << searched << ")\n";
            return SolverCommand::kNoSolution;
        case Solver::Result::Status::OutOfBound:
            err << file << ": out of bound: the " << result.bound
                << " limit ran out before a shortest win was found (" << searched << ")\n";
            return SolverCommand::kNoSolution;
    }
    // Reached only by a status outside the cases above, since each of them returns.
    return SolverCommand::kNoSolution;
}

// Prints one line per level. An unsolvable level or a search that ran out is a result here, not a
// failure, so the code stays kOk for it.
int RunStats(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (a.files.empty()) {
        err << "yardmaster-levels: stats expects level files\n";
        return SolverCommand::kBad;
    }
    int code = SolverCommand::kOk;
    for (const std::string& file : a.files) {
        std::string error;
        const auto level = Read(file, error);
        // Without a level the rules are empty too, so the single test below covers both steps and
        // error holds the reason of the one that failed.
        const auto rules = level ? Rules(file, *level, a.followTutorial, error) : std::nullopt;
        if (!rules) {
            err << error << '\n';
            code = SolverCommand::kBad;
            continue;
        }
        const Solver solver(*rules);
        const Solver::Result result = solver.Solve(a.solver);
        // A second search under the same limits, each search being bounded by itself, so a level
        // may take about twice --max-seconds. "States explored" in the line below comes from
        // Solve, "reachable" from this one.
        const Solver::Exploration space = solver.Explore(a.solver);
        std::string moves;
        switch (result.status) {
            case Solver::Result::Status::Solved:
                moves = std::to_string(result.moves.size());
                break;
            case Solver::Result::Status::Unsolvable:
                moves = "none (unsolvable)";
                break;
            case Solver::Result::Status::OutOfBound:
                moves = "unknown (out of bound: " + result.bound + ")";
                break;
        }
        // When the exploration was cut short, its figures are marked as limits: 5000 states with a
        // share of 0.25 print as "reachable 5000+, dead ends at most 25.0%", followed by the bound
        // that was reached.
        out << file << ": sidings " << level->sidings.size() << ", rails " << RailCount(*level)
            << ", railcars " << RailcarCount(*level) << ", colours " << CountColours(*level) << ", mechanics "
            << Mechanics(*level) << ", moves " << moves << ", states explored " << result.statesExplored
            << ", reachable " << space.states << (space.complete ? "" : "+") << ", dead ends "
            << (space.complete ? "" : "at most ") << Percent(space.deadEndShare())
            << (space.complete ? std::string()
                               : std::string(" (bound reached: ").append(space.bound).append(")"))
            << '\n';
    }
    return code;
}

}  // namespace

// Plain text, tied to nothing in the code: a changed option in Parse, exit code or default in
// Solver::Options has to be changed here by hand.
const char* SolverCommand::Usage() {
    return "usage: yardmaster-levels COMMAND [OPTIONS] FILES...\n"
           "commands:\n"
           "  validate FILES...  read each level file, check its track and build it through the game's\n"
           "                     level builder in a headless engine; one line per file (ok lines on\n"
           "                     standard output, errors on standard error)\n"
           "  solve FILE         search a shortest win without boosters; prints it on standard output as\n"
           "                     a yardmaster-sim script (tap, tap, waitIdle per move) and the move count\n"
           "                     on standard error\n"
           "  stats FILES...     per level: sidings, rails, railcars, colours, mechanics, moves of the\n"
           "                     shortest solution, states the solver explored, reachable states and the\n"
           "                     share of them from which no win can be reached\n"
           "  --help             this text\n"
           "options of solve and stats:\n"
           "  --max-states N     bound on the distinct states kept (default 4000000)\n"
           "  --max-seconds S    bound on the time of each search (default 30)\n"
           "  --bfs              breadth-first search instead of A* with a lower bound\n"
           "  --ignore-tutorial  allow any move while a tutorial's scripted moves last\n"
           "exit status: 0 done; 1 solve found no win (unsolvable, or out of bound); 2 a bad level file,\n"
           "a level beyond what the solver encodes (its error says which limit), or bad usage\n";
}

int SolverCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Looked for before parsing, so a request for help wins over any mistake in the other
    // arguments and ends with kOk.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h" || a == "help") {
            out << Usage();
            return kOk;
        }
    }
    Arguments a;
    std::string error;
    if (!Parse(args, a, error)) {
        err << "yardmaster-levels: " << error << '\n' << Usage();
        return kBad;
    }
    // Each command checks its own number of files. Options it has no use for are accepted without
    // effect, such as --bfs with validate.
    if (a.command == "validate") return RunValidate(a, out, err);
    if (a.command == "solve") return RunSolve(a, out, err);
    if (a.command == "stats") return RunStats(a, out, err);
    // The command is empty when there were no arguments or only options.
    err << "yardmaster-levels: "
        << (a.command.empty() ? "no command" : "unknown command \"" + a.command + "\"") << '\n'
        << Usage();
    return kBad;
}

}  // namespace ym
