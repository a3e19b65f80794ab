/*
 * Times physics steps and raycasts directly, without running whole engine frames. Both benchmarks
 * fill an engine's scene with boxes from one helper, then take a physics step before the timed
 * loop. That keeps the cost of the first step out of the figures.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace ym;

SceneObject* BenchBox(const Vec3& at, bool trigger) {
    SceneObject* o = SceneObject::Create("box");
    o->setPosition(at);
    o->AddComponent<BoxCollider>()->setIsTrigger(trigger);
    return o;
}

// A yard's worth of colliders: static sidings, trigger railcars driven along them by their transforms,
// and a few blasted bodies falling through.
void BM_PhysicsStepYard(benchmark::State& state) {
    Engine engine;
    engine.log().setEcho(false);
    const int sidings = static_cast<int>(state.range(0));
    std::vector<SceneObject*> railcars;
    for (int s = 0; s < sidings; ++s) {
        BenchBox({s * 2.0f, 0, 0}, true)->GetComponent<BoxCollider>()->setSize({1, 0.2f, 20});
        for (int c = 0; c < 4; ++c) railcars.push_back(BenchBox({s * 2.0f, 0.5f, c * 1.2f}, true));
    }
    for (int b = 0; b < 8; ++b) BenchBox({b * 1.5f, 3, 5}, false)->AddComponent<Rigidbody>();
    Physics& physics = engine.physics();
    physics.Step(0.02f);
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        // Out while t is below 5, then back until it resets at 10: about 5 units each way, so a
        // long run doesn't carry the railcars off.
        for (SceneObject* r : railcars) r->setPosition(r->position() + Vec3(0, 0, t < 5.0f ? 0.02f : -0.02f));
        if (t >= 10.0f) t = 0.0f;
        physics.Step(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
}
// 6 sidings make 38 colliders (6 + 24 railcars + 8 bodies), 12 make 68.
BENCHMARK(BM_PhysicsStepYard)->Arg(6)->Arg(12);

void BM_PhysicsRaycast(benchmark::State& state) {
    Engine engine;
    engine.log().setEcho(false);
    for (int s = 0; s < 12; ++s)
        for (int c = 0; c < 5; ++c) BenchBox({s * 2.0f, 0, c * 1.2f}, c % 2 == 0);
    Physics& physics = engine.physics();
    physics.Step(0.02f);
    RaycastHit hit;
    for (auto _ : state) {
        // The ray descends at 45 degrees along x = 11, between the rows at 10 and 12, reaching y =
        // 0 at z = 10.
        benchmark::DoNotOptimize(
            physics.Raycast({{11, 20, -10}, glm::normalize(Vec3(0, -1, 1))}, 100.0f, hit));
    }
}
BENCHMARK(BM_PhysicsRaycast);

}  // namespace
