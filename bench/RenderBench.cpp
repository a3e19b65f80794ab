// The renderer over a real level: Level_3 loaded through the game, drawn offscreen (Mesa's llvmpipe,
// so the GPU's work is CPU time here too). Reports draw calls, triangles and the renderer's own CPU
// time per frame, and counts heap allocations, of which a frame after warm-up must make none.
// BM_Measures gives the README's figures: the largest level and an empty frame at 720x1600.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "levelfile/LevelParser.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/GlesRenderer.h"
#include "platform/sdl/SdlHost.h"
#include "railcar/Railcar.h"
#include "yard/GameSetup.h"
#include "yard/LevelCatalog.h"

namespace ym {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One engine with the game installed and a level shown in an offscreen window of a phone's shape.
class LevelView {
public:
    explicit LevelView(const char* level, bool selection, int width = 450, int height = 1000) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
        m_Engine.log().setEcho(false);
        SdlHost::Options options;
        options.vsync = false;
        options.width = width;
        options.height = height;
        if (m_Host.Open(options) != SdlHost::OpenResult::Ok || !m_Renderer.Initialise()) {
            m_Error = "no offscreen window: " + m_Host.error();
            return;
        }
        m_Engine.SetRenderer(&m_Renderer);
        m_Host.Attach(m_Engine);
        GameSetup::Install(m_Engine);
        // A frame with nothing in it but a camera clearing the screen: what every frame costs.
        m_Engine.scenes().RegisterScene("Empty", [](Scene&, std::string&) {
            SceneObject::Create("Camera")->AddComponent<Camera>()->setClearFlags(
                Camera::ClearFlags::SolidColor);
            return true;
        });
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

// A whole frame of the game, finished on the GPU: what the player waits for. Every frame is drawn,
// as if something moved in each (a still picture is not drawn at all).
void BM_LevelFrame(benchmark::State& state) {
    LevelView view("Level_3", state.range(0) != 0);
    if (!view.error().empty()) {
        state.SkipWithError(view.error().c_str());
        return;
    }
    double renderMs = 0.0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        view.engine().NoteActivity();
        view.engine().RedrawPicture();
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
        view.engine().RedrawPicture();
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

// The level of resources/levels with the most railcars and rails together.
std::string LargestLevel() {
    std::string best;
    int most = -1;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(YM_RESOURCE_DIR) / "levels";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        const auto level = LevelParser::ParseFile(entry.path(), error);
        if (!level) continue;
        int size = 0;
        for (const SidingData& siding : level->sidings)
            size += siding.rails + static_cast<int>(siding.railcars.size());
        const std::string name = entry.path().stem().string();
        if (size > most || (size == most && name < best)) {
            most = size;
            best = name;
        }
    }
    return best;
}

double Median(std::vector<double>& values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

// The README's measures at 720x1600: arg 0 the largest level, arg 1 an empty frame, both drawn in
// every frame; arg 2 the largest level standing still (its ambient clips at rest, so that no frame
// is drawn). Each iteration is one whole frame of the game on the CPU (the frame's updates,
// animation and the renderer queueing its GL calls); the GPU's work is then finished outside the
// timing. Medians over the iterations.
void BM_Measures(benchmark::State& state) {
    const bool empty = state.range(0) == 1;
    const bool still = state.range(0) == 2;
    const std::string level = empty ? "Empty" : LargestLevel();
    LevelView view(level.c_str(), false, 720, 1600);
    if (!view.error().empty()) {
        state.SkipWithError(view.error().c_str());
        return;
    }
    if (still) {
        for (int i = 0; i < 600 && !view.engine().ambientResting(); ++i) view.engine().Step(kFrame);
        if (!view.engine().ambientResting()) {
            state.SkipWithError("the level never came to rest");
            return;
        }
    }
    std::vector<double> frameMs, renderMs;
    frameMs.reserve(4096);
    renderMs.reserve(4096);
    int drawn = 0;
    timespec cpuStart{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    for (auto _ : state) {
        // A busy frame is one of play: something moves, so the steam keeps puffing, and it is drawn.
        if (!still) {
            view.engine().NoteActivity();
            view.engine().RedrawPicture();
        }
        const auto start = std::chrono::steady_clock::now();
        view.engine().Step(kFrame);
        drawn += view.renderer().stats().drawn ? 1 : 0;
        const auto end = std::chrono::steady_clock::now();
        if (frameMs.size() < frameMs.capacity()) {
            frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            renderMs.push_back(view.renderer().stats().cpuMilliseconds);
        }
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    timespec cpuEnd{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    const double cpuMs = static_cast<double>(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 +
                         static_cast<double>(cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-6;
    const RenderStats& stats = view.renderer().stats();
    state.SetLabel(still ? level + ", still" : level);
    state.counters["draws"] = stats.drawCalls;
    state.counters["shadow_draws"] = stats.draws(RenderStats::Pass::Shadow);
    state.counters["scene_draws"] = stats.draws(RenderStats::Pass::Scene);
    state.counters["outline_draws"] = stats.draws(RenderStats::Pass::Outline);
    state.counters["ui_draws"] = stats.draws(RenderStats::Pass::Ui);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["frame_cpu_ms_median"] = Median(frameMs);
    state.counters["render_cpu_ms_median"] = Median(renderMs);
    state.counters["frames_drawn"] = drawn;
    // Every thread's CPU time over the frames, the driver's rasteriser threads and the GPU's share
    // of the work included: what the frame costs on this machine.
    state.counters["all_threads_cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Measures)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("scene")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ym
