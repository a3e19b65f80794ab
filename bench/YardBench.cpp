// The yard's costly moments: the route search when a move starts (on the largest level and on a
// generated yard of 200 rails), a frame with a group of railcars driving, and building a level from
// its file.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <string>
#include <vector>

#include "levelfile/TrackLayout.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "railcar/Railcar.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "track/Rails.h"
#include "yard/GameSetup.h"
#include "yard/LevelBuilder.h"
#include "yard/LevelCatalog.h"
#include "yard/LevelInfo.h"

namespace {

using namespace ym;

// The largest real level: seven sidings, 25 railcars, passengers, a barrier and its button.
const std::string kLargestLevel = std::string(YM_RESOURCE_DIR) + "/levels/Level_49.json";

// Loads a level scene and steps until its branches have assembled.
bool Load(Engine& engine, const std::string& scene) {
    auto operation = engine.scenes().LoadSceneAsync(scene, LoadSceneMode::Single);
    for (int i = 0; i < 5 && !operation->isDone(); ++i) engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    return operation->isDone() && !operation->failed();
}

// Heap allocations per move start since `before`. The route search reuses its lists, so once warmed
// up a start allocates a handful of times at most; more is reported as an error.
void ReportMoveStartAllocations(benchmark::State& state, uint64_t before) {
    constexpr double kHandful = 5.0;
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    const double perCall = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (perCall > kHandful) {
        const std::string message = "a move start allocated " + std::to_string(perCall) + " times";
        state.SkipWithError(message.c_str());
    }
}

RailBranch* Siding(const std::string& id) {
    LevelInfo* info = FindFirst<LevelInfo>();
    return info ? info->FindSiding(id) : nullptr;
}

void BM_StartMoveSampleYard(benchmark::State& state) {
    Engine engine;
    engine.log().setEcho(false);
    GameSetup::Install(engine);
    LevelCatalog::RegisterFile(engine.scenes(), "Bench", kLargestLevel);
    if (!Load(engine, "Bench")) {
        state.SkipWithError("the level did not load");
        return;
    }
    // From the open end of the rightmost siding over the lead to the first free rail of the middle
    // one; the level has a barrier, so every start searches twice.
    RailBranch* from = Siding("G");
    RailBranch* to = Siding("D");
    if (!from || !to || from->railcars().empty() || to->railcars().size() >= to->rails().size()) {
        state.SkipWithError("the level has not the sidings this benchmark drives between");
        return;
    }
    Railcar* railcar = from->railcars().back().get();
    Rail* target = to->rails()[to->railcars().size()].get();
    if (!railcar->StartMove(target, false)) {
        state.SkipWithError("no route between the sidings");
        return;
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(railcar->StartMove(target, false));
    ReportMoveStartAllocations(state, before);
}
BENCHMARK(BM_StartMoveSampleYard);

// A straight rail between two points, with its path group.
Rail* BenchRail(const std::string& name, const std::vector<Vec3>& joints) {
    TrackLayout::Rail layout;
    layout.name = name;
    layout.position = (joints[0] + joints[1]) * 0.5f;
    for (const Vec3& j : joints) layout.joints.push_back({j, Vec3(0.0f)});
    for (int i = 0; i < static_cast<int>(joints.size()); ++i)
        for (int k = i + 1; k < static_cast<int>(joints.size()); ++k)
            layout.paths.push_back(
                {i, k, {joints[static_cast<std::size_t>(i)], joints[static_cast<std::size_t>(k)]}});
    return LevelBuilder::BuildRail(layout, nullptr);
}

Railcar* BenchRailcar(const Vec3& at) {
    SceneObject* root = SceneObject::Create("Railcar");
    root->setPosition(at);
    SceneObject* front = SceneObject::Create("Front", root);
    front->setLocalPosition({0, 0, 0.5f});
    SceneObject* back = SceneObject::Create("Back", root);
    back->setLocalPosition({0, 0, -0.5f});
    auto* railcar = root->AddComponent<Railcar>();
    railcar->m_FrontWheel = front;
    railcar->m_BackWheel = back;
    return railcar;
}

// 200 rails: a line (range 0), or a comb of 100 three-joint rails each with a spur (range 1), where
// the search has a dead end to walk at every rail.
void BM_StartMoveGeneratedYard(benchmark::State& state) {
    Engine engine;
    engine.log().setEcho(false);
    const bool comb = state.range(0) == 1;
    std::vector<Rail*> rails;
    if (!comb) {
        for (int i = 0; i < 200; ++i)
            rails.push_back(
                BenchRail("Line " + std::to_string(i), {{0, 0, 2.0f * i}, {0, 0, 2.0f * (i + 1)}}));
    } else {
        for (int i = 0; i < 100; ++i) {
            const Vec3 from{0, 0, 2.0f * i};
            const Vec3 to{0, 0, 2.0f * (i + 1)};
            const Vec3 side{2.0f, 0, 2.0f * i + 1.0f};
            rails.push_back(BenchRail("Lead " + std::to_string(i), {from, to, side}));
            rails.push_back(BenchRail("Spur " + std::to_string(i), {side, side + Vec3(2, 0, 0)}));
        }
    }
    SceneObject::Create("Rails")->AddComponent<Rails>();
    Railcar* railcar = BenchRailcar(rails.front()->sceneObject().position());
    Rail* target = rails.back();
    if (!railcar->StartMove(target, false)) {
        state.SkipWithError("no route over the generated yard");
        return;
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(railcar->StartMove(target, false));
    ReportMoveStartAllocations(state, before);
    state.SetLabel(comb ? "comb" : "line");
}
BENCHMARK(BM_StartMoveGeneratedYard)->Arg(0)->Arg(1);

// One frame of the largest level while eight railcars drive across it, everything else of the level
// alive around them. Eight railcars from the sidings' open ends go to the eight rails left free and
// back again whenever they all stand (sent straight by StartMove: the tap rules would send only the
// one or two of a colour at a time).
void BM_FrameEightRailcarsMoving(benchmark::State& state) {
    Engine engine;
    engine.log().setEcho(false);
    GameSetup::Install(engine);
    LevelCatalog::RegisterFile(engine.scenes(), "Bench", kLargestLevel);
    if (!Load(engine, "Bench")) {
        state.SkipWithError("Level_49 did not load");
        return;
    }
    // Railcar i of a branch stands on its rail i.
    std::vector<std::pair<Railcar*, Rail*>> movers;
    std::vector<Rail*> free;
    for (const auto& [id, ref] : FindFirst<LevelInfo>()->sidings) {
        const RailBranch* branch = ref.get();
        const auto& railcars = branch->railcars();
        for (std::size_t i = railcars.size(); i < branch->rails().size(); ++i)
            free.push_back(branch->rails()[i].get());
        // The open end's railcar, and the one behind it on the longest sidings.
        for (std::size_t k = 0; k < railcars.size() && k < (railcars.size() >= 5 ? 2u : 1u); ++k) {
            const std::size_t i = railcars.size() - 1 - k;
            movers.emplace_back(railcars[i].get(), branch->rails()[i].get());
        }
    }
    // Each goes to the first free rail it finds a route to (the rails the ones before it left
    // included), and comes back to where it stood.
    std::vector<std::pair<Railcar*, std::pair<Rail*, Rail*>>> moves;
    for (const auto& [railcar, home] : movers) {
        if (moves.size() == 8) break;
        for (auto it = free.begin(); it != free.end(); ++it)
            if (railcar->StartMove(*it, false)) {
                moves.push_back({railcar, {*it, home}});
                free.erase(it);
                free.push_back(home);
                break;
            }
    }
    if (moves.size() < 8) {
        state.SkipWithError("fewer than eight railcars found a free rail");
        return;
    }
    bool out = true;
    int sends = 1;
    int64_t frames = 0;
    int64_t drivingFrames = 0;
    uint64_t drivingAllocations = 0;
    auto allDriving = [&] {
        for (const auto& move : moves)
            if (move.first->state() == Railcar::State::STOP) return false;
        return true;
    };
    for (auto _ : state) {
        if (Railcar::CheckAllCarsStop()) {
            state.PauseTiming();
            out = !out;
            for (const auto& [railcar, rails] : moves)
                railcar->StartMove(out ? rails.first : rails.second, false);
            ++sends;
            state.ResumeTiming();
        }
        // Once warmed up (the first moves there and back), frames in which every railcar drives on
        // (no start, no stop) must not allocate.
        const bool driving = sends > 2 && allDriving();
        const uint64_t before = bench::AllocationCount();
        engine.Step(1.0f / 60.0f);
        const uint64_t made = bench::AllocationCount() - before;
        if (driving && allDriving()) {
            drivingAllocations += made;
            ++drivingFrames;
        }
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.counters["allocs/driving frame"] =
        drivingFrames ? static_cast<double>(drivingAllocations) / static_cast<double>(drivingFrames) : 0.0;
    if (drivingAllocations > 0) state.SkipWithError("railcar motion allocated during a frame");
}
BENCHMARK(BM_FrameEightRailcarsMoving);

// Reading, checking and building the largest level, and its first frame.
void BM_BuildLevelFromFile(benchmark::State& state) {
    Engine engine;
    engine.log().setEcho(false);
    GameSetup::Install(engine);
    LevelCatalog::RegisterFile(engine.scenes(), "Bench", kLargestLevel);
    for (auto _ : state) {
        auto operation = engine.scenes().LoadSceneAsync("Bench", LoadSceneMode::Single);
        engine.Step(1.0f / 60.0f);
        if (!operation->isDone() || operation->failed()) {
            state.SkipWithError("Level_49 did not load");
            break;
        }
    }
}
BENCHMARK(BM_BuildLevelFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
