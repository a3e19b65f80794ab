// The frame and the lookups the game leans on, over a scene of 500 updating objects.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchPanels.h"
#include "platform/Engine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEvents.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Step(kFrame);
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
    for (auto _ : state) engine.Step(kFrame);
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

// --- A frame with every subsystem at work ---

// Goes through every kind of wait, over and over.
class Waiter : public Component {
public:
    void OnStart() override { StartRoutine(Cycle()); }
    int laps = 0;

private:
    Routine Cycle() {
        for (;;) {
            co_await NextFrame();
            co_await Frames(2);
            co_await Seconds(0.05);
            co_await RealSeconds(0.03);
            co_await NextPhysicsStep();
            ++laps;
        }
    }
};

// Swings its object along x, so that its trigger enters and leaves the box beside it again and again,
// and counts what it hears: trigger-enters, taps and the clip events of its animation.
class Swinger : public Component {
public:
    void OnStart() override { m_Base = sceneObject().localPosition(); }
    void OnUpdate() override {
        m_Phase += Time::deltaTime() * 4.0f;
        sceneObject().setLocalPosition(m_Base + Vec3(std::sin(m_Phase) * 1.5f, 0.0f, 0.0f));
    }
    void OnLateUpdate() override { m_Height += sceneObject().position().y; }
    void OnTriggerEnter(BoxCollider&) override { ++entered; }
    void OnTap() override { ++tapped; }
    void OnBeat() { ++beats; }
    int entered = 0;
    int tapped = 0;
    int beats = 0;

private:
    Vec3 m_Base{0.0f};
    float m_Phase = 0.0f;
    float m_Height = 0.0f;
};

constexpr int kSwingers = 40;
constexpr int kWaiters = 100;
constexpr int kPanels = 6;              // down to the middle of the screen, where the yard is tapped
constexpr int kBusyWarmUpFrames = 180;  // every routine, clip and emission cycle has come round

// Builds the busy scene: swinging triggers beside boxes, each with a looping clip that fires an event;
// routines waiting in every way; two looping particle effects; a HUD of panels with buttons, images
// and labels, one sliding and fading; a main camera for taps.
void BuildBusyScene(Engine& engine) {
    engine.log().setEcho(false);
    AnimationEvents::Register<Swinger>("OnBeat", &Swinger::OnBeat);
    auto bob = std::make_shared<AnimationClip>("Bob");
    bob->setWrapMode(WrapMode::Loop);
    bob->AddTrack("Body", "localPosition.y", {{0.0f, 0.0f}, {0.5f, 0.3f}, {1.0f, 0.0f}});
    bob->AddEvent(0.5f, "OnBeat");
    auto slide = std::make_shared<AnimationClip>("Slide");
    slide->setWrapMode(WrapMode::PingPong);
    slide->AddTrack("", "anchoredPosition.x", {{0.0f, -100.0f}, {1.0f, 100.0f}});
    slide->AddTrack("", "canvasGroup.alpha", {{0.0f, 0.2f}, {1.0f, 1.0f}});

    engine.scenes().RegisterScene("Busy", [bob, slide](Scene&, std::string&) {
        SceneObject* eye = SceneObject::Create("Main Camera");
        eye->setTag(Camera::kMainCameraTag);
        eye->setPosition({0, 0, -20});
        eye->AddComponent<Camera>();
        for (int i = 0; i < kSwingers; ++i) {
            const float x = static_cast<float>(i % 8) * 5.0f - 17.5f;
            const float y = static_cast<float>(i / 8) * 3.0f - 6.0f;
            SceneObject* box = SceneObject::Create("Box");
            box->setPosition({x + 1.5f, y, 0});
            box->AddComponent<BoxCollider>();
            SceneObject* swing = SceneObject::Create("Swing");
            swing->setPosition({x, y, 0});
            swing->AddComponent<BoxCollider>()->setIsTrigger(true);
            swing->AddComponent<Swinger>();
            SceneObject::Create("Body", swing);
            swing->AddComponent<Animation>()->setClip(bob);
        }
        for (int i = 0; i < kWaiters; ++i) SceneObject::Create("Waiter")->AddComponent<Waiter>();
        for (int i = 0; i < 2; ++i) {
            ParticleSystem::Settings fx;
            fx.looping = true;
            fx.duration = 1.0f;
            fx.emissionRate = 60.0f;
            fx.maxParticles = 200;
            fx.startLifetime = {0.5f, 1.5f};
            fx.startSpeed = {1.0f, 3.0f};
            fx.startColor = ParticleSystem::StartColor::Pick({Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1)});
            fx.shape = i == 0 ? ParticleSystem::Shape::Cone : ParticleSystem::Shape::Sphere;
            fx.bursts = {{0.5f, 20}};
            auto* ps = SceneObject::Create("Effect")->AddComponent<ParticleSystem>();
            ps->setSettings(fx);
            ps->Play();
        }
        Canvas* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
        for (int i = 0; i < kPanels; ++i) {
            SceneObject* panel =
                bench::AddPanel(&canvas->sceneObject(), -60.0f - 110.0f * static_cast<float>(i), 100.0f);
            if (i == 0) {
                panel->AddComponent<CanvasGroup>();
                panel->AddComponent<Animation>()->setClip(slide);
            }
        }
        return true;
    });
    engine.scenes().LoadSceneAsync("Busy", LoadSceneMode::Single);
    engine.Step(kFrame);
}

void BM_BusyFrame(benchmark::State& state) {
    Engine engine;
    BuildBusyScene(engine);
    // A tap every frame, by turns on a button of the HUD (one that stays put) and on where a swinging
    // trigger of the yard passes.
    Button* button = FindAll<Button>().at(1);
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });
    const auto corners = button->GetComponent<RectTransform>()->worldCorners();
    const Vec3 onButton =
        button->GetComponent<RectTransform>()->canvas()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    const Vec3 onYard = Camera::main()->WorldToScreenPoint(Vec3(2.5f, 0.0f, 0.0f));
    int64_t frame = 0;
    auto step = [&] {
        const Vec3& target = ++frame % 2 == 0 ? onButton : onYard;
        engine.input().QueueTap(Vec2(target.x, target.y));
        engine.Step(kFrame);
    };
    for (int i = 0; i < kBusyWarmUpFrames; ++i) step();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) step();
    ReportAllocations(state, bench::AllocationCount() - before, "allocs/frame", "the busy frame");
    int entered = 0, tapped = 0, beats = 0, laps = 0;
    for (Swinger* s : FindAll<Swinger>()) {
        entered += s->entered;
        tapped += s->tapped;
        beats += s->beats;
    }
    for (Waiter* w : FindAll<Waiter>()) laps += w->laps;
    std::size_t particles = 0;
    for (ParticleSystem* ps : FindAll<ParticleSystem>()) particles += ps->particles().size();
    if (!entered || !tapped || !beats || !laps || !clicks || !particles)
        state.SkipWithError("the busy scene did not do all its work");
    state.counters["entered"] = entered;
    state.counters["tapped"] = tapped;
    state.counters["beats"] = beats;
    state.counters["laps"] = laps;
    state.counters["clicks"] = clicks;
    state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_BusyFrame);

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
    if (found.size() != expected) state.SkipWithError("FindAll found a different number of components");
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
