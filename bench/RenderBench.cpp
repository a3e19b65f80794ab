// The renderer over a real level: Level_3 loaded through the game, drawn offscreen (Mesa's llvmpipe,
// so the GPU's work is CPU time here too). Reports draw calls, triangles and the renderer's own CPU
// time per frame, and counts heap allocations, of which a frame after warm-up must make none.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "game/GameSetup.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/GlesRenderer.h"
#include "platform/sdl/SdlHost.h"
#include "railcar/Railcar.h"

namespace ym {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One engine with the game installed and a level shown in an offscreen window of a phone's shape.
class LevelView {
public:
    explicit LevelView(const char* level, bool selection) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
        m_Engine.log().setEcho(false);
        SdlHost::Options options;
        options.vsync = false;
        if (m_Host.Open(options) != SdlHost::OpenResult::Ok || !m_Renderer.Initialise()) {
            m_Error = "no offscreen window: " + m_Host.error();
            return;
        }
        m_Engine.SetRenderer(&m_Renderer);
        m_Host.Attach(m_Engine);
        GameSetup::Install(m_Engine);
        m_Engine.scenes().LoadSceneAsync(level, LoadSceneMode::Single);
        for (int i = 0; i < 90; ++i) m_Engine.Step(kFrame);
        // The railcars the player picked up carry an outline.
        if (selection) {
            std::vector<Railcar*> railcars;
            FindAll(railcars);
            for (std::size_t i = 0; i < railcars.size() && i < 3; ++i) railcars[i]->SetOutline(true);
            for (int i = 0; i < 30; ++i) m_Engine.Step(kFrame);
        }
        glFinish();
    }
    ~LevelView() {
        m_Engine.SetRenderer(nullptr);
        m_Host.Detach();
        m_Renderer.Shutdown();
    }

    const std::string& error() const { return m_Error; }
    Engine& engine() { return m_Engine; }
    GlesRenderer& renderer() { return m_Renderer; }

private:
    Engine m_Engine;
    SdlHost m_Host;
    GlesRenderer m_Renderer;
    std::string m_Error;
};

void Report(benchmark::State& state, GlesRenderer& renderer, uint64_t allocations, double renderMs) {
    const RenderStats& stats = renderer.stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["meshes"] = stats.meshes;
    state.counters["casters"] = stats.shadowCasters;
    state.counters["ui"] = stats.uiItems;
    state.counters["render_cpu_ms"] = renderMs / static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// A whole frame of the game, finished on the GPU: what the player waits for.
void BM_LevelFrame(benchmark::State& state) {
    LevelView view("Level_3", state.range(0) != 0);
    if (!view.error().empty()) {
        state.SkipWithError(view.error().c_str());
        return;
    }
    double renderMs = 0.0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        view.engine().Step(kFrame);
        glFinish();
        renderMs += view.renderer().stats().cpuMilliseconds;
    }
    Report(state, view.renderer(), bench::AllocationCount() - before, renderMs);
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->ArgName("selection")->Unit(benchmark::kMillisecond);

// Only the renderer's CPU side: collecting, sorting and issuing the frame's GL calls, which the
// driver queues. Allocations are counted around Render alone.
void BM_LevelRender(benchmark::State& state) {
    LevelView view("Level_3", true);
    if (!view.error().empty()) {
        state.SkipWithError(view.error().c_str());
        return;
    }
    view.engine().SetRenderer(nullptr);
    double renderMs = 0.0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.engine().Step(kFrame);
        glFinish();
        state.ResumeTiming();
        const uint64_t before = bench::AllocationCount();
        view.renderer().Render();
        allocations += bench::AllocationCount() - before;
        renderMs += view.renderer().stats().cpuMilliseconds;
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, view.renderer(), allocations, renderMs);
    if (allocations > 0) state.SkipWithError("the renderer allocated after warm-up");
}
BENCHMARK(BM_LevelRender)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ym
