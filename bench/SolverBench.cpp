#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "advice/StuckWatch.h"
#include "levelfile/LevelParser.h"
#include "solver/Solver.h"
#include "solver/SolverSearch.h"

namespace {

using namespace ym;

std::string LevelFile(int n) {
    return (std::filesystem::path(YM_RESOURCE_DIR) / "levels" / ("Level_" + std::to_string(n) + ".json"))
        .string();
}

// Yards far harder than the samples, so that the search runs long enough to be measured.
// Four sidings of four colours in rotation, and two empty ones.
constexpr const char* kRotation = R"({"sidings": [
  {"id": "A", "rails": 4, "railcars": ["red", "blue", "green", "yellow"]},
  {"id": "B", "rails": 4, "railcars": ["blue", "green", "yellow", "red"]},
  {"id": "C", "rails": 4, "railcars": ["green", "yellow", "red", "blue"]},
  {"id": "D", "rails": 4, "railcars": ["yellow", "red", "blue", "green"]},
  {"id": "E", "rails": 4},
  {"id": "F", "rails": 4}
]})";

// Seven sidings: the rotation with two more colours crossed over, and one empty siding.
constexpr const char* kSeven = R"({"sidings": [
  {"id": "A", "rails": 4, "railcars": ["red", "blue", "green", "yellow"]},
  {"id": "B", "rails": 4, "railcars": ["blue", "green", "yellow", "red"]},
  {"id": "C", "rails": 4, "railcars": ["green", "yellow", "red", "blue"]},
  {"id": "D", "rails": 4, "railcars": ["yellow", "red", "blue", "green"]},
  {"id": "E", "rails": 4, "railcars": ["pink", "pink", "cyan", "cyan"]},
  {"id": "F", "rails": 4, "railcars": ["cyan", "cyan", "pink", "pink"]},
  {"id": "G", "rails": 4}
]})";

// Every mechanic: hidden railcars, a key train, bombs, barriers with a button and switches.
constexpr const char* kMechanics = R"({"sidings": [
  {"id": "A", "rails": 4, "railcars": [{"color": "green", "hidden": true}, {"color": "red", "bomb": 30}, "blue", "yellow"]},
  {"id": "B", "rails": 4, "railcars": [{"color": "blue", "lock": "red"}, {"color": "blue", "hidden": true}, "yellow"]},
  {"id": "C", "rails": 3, "railcars": ["red", {"color": "green", "key": "red"}, "yellow"]},
  {"id": "D", "rails": 4, "railcars": ["green", "red", "blue", "yellow"]},
  {"id": "E", "rails": 4, "railcars": ["red", "green"]},
  {"id": "F", "rails": 4}
], "barriers": [{"color": "pink", "at": "C/centre"}, {"color": "cyan", "at": "F"}],
   "buttons": [{"color": "pink", "at": "B"}],
   "switches": [{"barrier": "cyan", "at": "A"}, {"barrier": "pink", "at": "E", "on": true}]})";

SolverRules Load(const std::string& fileOrText, bool isFile) {
    std::string error;
    auto level = isFile ? LevelParser::ParseFile(fileOrText, error)
                        : LevelParser::ParseText(fileOrText, "bench", error);
    if (!level) throw std::runtime_error(error);
    auto rules = SolverRules::Build(*level, error);
    if (!rules) throw std::runtime_error(error);
    return *rules;
}

void Report(benchmark::State& state, double explored, std::size_t stored, std::size_t peak,
            std::size_t moves) {
    state.counters["states/s"] = benchmark::Counter(explored, benchmark::Counter::kIsRate);
    state.counters["explored"] = benchmark::Counter(explored, benchmark::Counter::kAvgIterations);
    state.counters["stored"] = static_cast<double>(stored);
    state.counters["peak_bytes"] = benchmark::Counter(
        static_cast<double>(peak), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["moves"] = static_cast<double>(moves);
}

void Solve(benchmark::State& state, const SolverRules& rules, bool lowerBound) {
    Solver::Options options;
    options.lowerBound = lowerBound;
    options.maxStates = 20'000'000;
    options.maxSeconds = 120.0;
    const Solver solver(rules);
    double explored = 0.0;
    Solver::Result last;
    for (auto _ : state) {
        last = solver.Solve(options);
        explored += static_cast<double>(last.statesExplored);
        benchmark::DoNotOptimize(last.moves.data());
    }
    if (last.status != Solver::Result::Status::Solved) state.SkipWithError(Solver::StatusName(last.status));
    Report(state, explored, last.statesStored, last.peakBytes, last.moves.size());
}

// The five hardest of the game's levels by the states the search explores (arg: the level): the
// seven-siding finale, the sidings of odd lengths whose trains strand railcars, the level with every
// mechanic, the seven-siding junction and the two switched barriers.
void BM_SolveLevel(benchmark::State& state) {
    Solve(state, Load(LevelFile(static_cast<int>(state.range(0))), true), true);
}
BENCHMARK(BM_SolveLevel)->Arg(49)->Arg(38)->Arg(47)->Arg(43)->Arg(46)->Unit(benchmark::kMillisecond);

// A* against breadth first on the larger yards (arg 1: with the lower bound).
void BM_SolveRotation(benchmark::State& state) {
    Solve(state, Load(kRotation, false), state.range(0) != 0);
}
BENCHMARK(BM_SolveRotation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SolveSeven(benchmark::State& state) {
    Solve(state, Load(kSeven, false), state.range(0) != 0);
}
BENCHMARK(BM_SolveSeven)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SolveMechanics(benchmark::State& state) {
    Solve(state, Load(kMechanics, false), state.range(0) != 0);
}
BENCHMARK(BM_SolveMechanics)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The whole reachable space with its dead ends, as `yardmaster-levels stats` measures it.
void BM_ExploreMechanics(benchmark::State& state) {
    const SolverRules rules = Load(kMechanics, false);
    const Solver solver(rules);
    Solver::Options options;
    options.maxStates = 20'000'000;
    options.maxSeconds = 120.0;
    double expanded = 0.0;
    Solver::Exploration last;
    for (auto _ : state) {
        last = solver.Explore(options);
        expanded += static_cast<double>(last.expanded);
    }
    if (!last.complete) state.SkipWithError("bound reached");
    Report(state, expanded, last.states, last.peakBytes,
           static_cast<std::size_t>(std::max(last.shortest, 0)));
    state.counters["dead_share"] = last.deadEndShare();
}
BENCHMARK(BM_ExploreMechanics)->Unit(benchmark::kMillisecond);

// One frame's share of the stuck watch's search: a slice of StuckWatch::kMovesPerFrame moves
// tried, within its bound on states, over and over from the same yard (a new search starting when
// one ends, outside the timing). The mean is a frame's usual cost; "worst_ms" the costliest slice,
// the table's growth among them; "slices" how many frames one search takes. Both must stay under
// 2 ms on the machine it runs on (arg: the yard). Once the search has reserved its memory (as the
// watch does when the level starts) neither a start nor any slice allocates, the first one
// included.
void BM_StuckSearchSlice(benchmark::State& state) {
    // The hardest yards the watch meets: the seven-siding finale from its start (a win found after
    // some 170 slices), a dead end of Level 38 that is proved by trying every state left, and the
    // made-up yards above, harder than any level.
    struct Yard {
        SolverRules rules;
        std::vector<SolverRules::Move> before;  // moves played from the start
    };
    const auto yard = [&]() -> Yard {
        switch (state.range(0)) {
            case 0:
                return {Load(LevelFile(49), true), {}};
            case 1: {
                // D to C, then D to B.
                SolverRules rules = Load(LevelFile(38), true);
                return {rules, {{3, 2}, {3, 1}}};
            }
            case 2:
                return {Load(kSeven, false), {}};
            default:
                return {Load(kMechanics, false), {}};
        }
    }();
    std::vector<uint8_t> start(static_cast<std::size_t>(yard.rules.stateBytes())), next(start.size());
    yard.rules.Initial(start.data());
    for (const SolverRules::Move& m : yard.before) {
        yard.rules.Apply(start.data(), m, next.data());
        start.swap(next);
    }
    SolverSearch search(yard.rules);
    search.Reserve(StuckWatch::kMaxStates);
    uint64_t allocations = bench::AllocationCount();
    search.Start(start.data(), StuckWatch::kMaxStates);
    allocations = bench::AllocationCount() - allocations;
    double worst = 0.0;
    std::size_t slices = 0, searches = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        const auto begin = std::chrono::steady_clock::now();
        const SolverSearch::Status status = search.Run(StuckWatch::kMovesPerFrame);
        worst = std::max(
            worst,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        allocations += bench::AllocationCount() - before;
        ++slices;
        if (status != SolverSearch::Status::Running) {
            state.PauseTiming();
            ++searches;
            state.counters["status"] = static_cast<double>(status);
            const uint64_t restart = bench::AllocationCount();
            search.Start(start.data(), StuckWatch::kMaxStates);
            allocations += bench::AllocationCount() - restart;
            state.ResumeTiming();
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["allocs/slice"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::size_t>(slices, 1));
    if (allocations > 0) state.SkipWithError("the search allocated after its memory was reserved");
    state.counters["slices"] =
        searches > 0 ? static_cast<double>(slices) / static_cast<double>(searches) : 0.0;
    state.counters["peak_bytes"] = benchmark::Counter(
        static_cast<double>(search.peakBytes()), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_StuckSearchSlice)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The start of a new search when the yard has changed: the last one's memory is cleared for reuse.
void BM_StuckSearchStart(benchmark::State& state) {
    const SolverRules rules = Load(LevelFile(49), true);
    std::vector<uint8_t> start(static_cast<std::size_t>(rules.stateBytes()));
    rules.Initial(start.data());
    SolverSearch search(rules);
    search.Reserve(StuckWatch::kMaxStates);
    search.Start(start.data(), StuckWatch::kMaxStates);
    while (search.Run(1'000'000) == SolverSearch::Status::Running) {
    }
    for (auto _ : state) search.Start(start.data(), StuckWatch::kMaxStates);
}
BENCHMARK(BM_StuckSearchStart)->Unit(benchmark::kMicrosecond);

}  // namespace
