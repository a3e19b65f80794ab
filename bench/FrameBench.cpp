// The frame and the lookups the game leans on, over a scene of 500 updating objects.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"

namespace ym {
namespace {

constexpr int kGroups = 100;
constexpr int kPerGroup = 5;  // a parent and four children: 500 objects in all
constexpr int kWarmUpFrames = 5;
constexpr float kFrame = 1.0f / 60.0f;

// Spins and bobs its object, and reads its world position back: the transform work a railcar or a
// passenger does every frame.
class Drifter : public Component {
public:
    void OnUpdate() override {
        SceneObject& o = sceneObject();
        o.setLocalRotation(o.localRotation() * m_Spin);
        m_Phase += Time::deltaTime();
        const Vec3 p = o.localPosition();
        o.setLocalPosition(Vec3(p.x, std::sin(m_Phase) * 0.1f, p.z));
        m_Height += o.position().y;
    }
    float height() const { return m_Height; }

private:
    Quat m_Spin = math::Euler(0.0f, 1.0f, 0.0f);
    float m_Phase = 0.0f;
    float m_Height = 0.0f;
};

// A second kind of drifter, so that lookups by base type merge two groups.
class Swayer : public Drifter {};

// Builds the scene and runs it past every first-frame growth of the engine's buffers.
void BuildScene(Engine& engine) {
    engine.log().setEcho(false);
    engine.scenes().RegisterScene("Bench", [](Scene&, std::string&) {
        for (int g = 0; g < kGroups; ++g) {
            SceneObject* parent = SceneObject::Create("Group");
            parent->setLocalPosition(Vec3(static_cast<float>(g % 10), 0.0f, static_cast<float>(g / 10)));
            parent->AddComponent<Drifter>();
            for (int c = 1; c < kPerGroup; ++c) {
                SceneObject* child = SceneObject::Create("Car", parent);
                child->setLocalPosition(Vec3(0.0f, 0.0f, static_cast<float>(c)));
                if (c % 2 == 0) {
                    child->AddComponent<Swayer>();
                } else {
                    child->AddComponent<Drifter>();
                }
            }
        }
        return true;
    });
    engine.scenes().LoadSceneAsync("Bench", LoadSceneMode::Single);
    for (int i = 0; i < kWarmUpFrames; ++i)
        engine.Step(kFrame);
}

// Reports allocations per iteration; any at all on a path that must not allocate is an error.
void ReportAllocations(benchmark::State& state, uint64_t allocations, const char* counter, const char* what) {
    state.counters[counter] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations > 0) {
        const std::string message = std::string(what) + " allocated " + std::to_string(allocations) +
                                    " times in " + std::to_string(state.iterations()) +
                                    " iterations after warm-up";
        state.SkipWithError(message.c_str());
    }
}

void BM_Frame(benchmark::State& state) {
    Engine engine;
    BuildScene(engine);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        engine.Step(kFrame);
    ReportAllocations(state, bench::AllocationCount() - before, "allocs/frame", "the frame");
    state.counters["objects"] = kGroups * kPerGroup;
}
BENCHMARK(BM_Frame);

// A component that never updates: what the event paths below create, activate and destroy.
class Marker : public Component {};

// The event paths of the lifecycle in a warmed-up engine: a frame that destroys an object (with a
// child) and a component, an object switched off and on again, and a batch that activates an object.
// Only the objects made for the next round are made outside the count; the paths allocate nothing.
void BM_DestroyAndActivate(benchmark::State& state) {
    Engine engine;
    BuildScene(engine);
    SceneObject* toggled = SceneObject::Create("Toggled");
    SceneObject::Create("Below", toggled)->AddComponent<Marker>();
    SceneObject* batched = SceneObject::Create("Batched");
    batched->AddComponent<Marker>();
    auto makeVictims = [] {
        SceneObject* victim = SceneObject::Create("Victim");
        victim->AddComponent<Marker>();
        SceneObject::Create("Child", victim)->AddComponent<Marker>();
        SceneObject* keeper = SceneObject::Create("Keeper");
        return std::pair{victim, keeper->AddComponent<Marker>()};
    };
    uint64_t allocations = 0;
    for (int round = -kWarmUpFrames; round < 0 || state.KeepRunning(); ++round) {
        const auto [victim, component] = makeVictims();
        const uint64_t before = bench::AllocationCount();
        Destroy(victim);
        Destroy(component);
        toggled->SetActive(false);
        toggled->SetActive(true);
        batched->SetActive(false);
        engine.lifecycle().BeginBatch();
        batched->SetActive(true);
        engine.lifecycle().EndBatch();
        engine.Step(kFrame);
        if (round >= 0) allocations += bench::AllocationCount() - before;
        Destroy(&component->sceneObject());  // the keepers are not measured
        engine.Step(kFrame);
    }
    ReportAllocations(state, allocations, "allocs/round", "destroying and activating");
}
BENCHMARK(BM_DestroyAndActivate);

// FindAll into a list the caller keeps: the form per-frame code uses.
template <class T>
void BM_FindAllReusing(benchmark::State& state) {
    Engine engine;
    BuildScene(engine);
    std::vector<T*> found;
    FindAll(found);
    const std::size_t expected = found.size();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        found.clear();
        FindAll(found);
        benchmark::DoNotOptimize(found.data());
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    if (found.size() != expected)
        state.SkipWithError("FindAll found a different number of components");
    ReportAllocations(state, allocations, "allocs/call", "FindAll(out)");
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK_TEMPLATE(BM_FindAllReusing, Drifter);  // two concrete types, merged by creation order
BENCHMARK_TEMPLATE(BM_FindAllReusing, Swayer);   // one exact type

// FindAll returning a new list: one allocation per call is its price, reported but not an error.
void BM_FindAllAllocating(benchmark::State& state) {
    Engine engine;
    BuildScene(engine);
    const uint64_t before = bench::AllocationCount();
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<Drifter*> list = FindAll<Drifter>();
        found = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindAllAllocating);

}  // namespace
}  // namespace ym
