/*
 * Times the UI system on a generated HUD: a layout pass with nothing changed, one after a screen
 * width change, and a press. Each benchmark creates its engine first, then builds the tree and
 * times only its loop, with 10 and 50 panels.
 */
#include <benchmark/benchmark.h>

#include "BenchPanels.h"

#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

// A HUD-sized tree: a camera canvas with `panels` panels of a button, an icon and a label each.
ym::Canvas* BuildHud(int panels) {
    using namespace ym;
    SceneObject* eye = SceneObject::Create("UI Camera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->setOrthographic(true);
    Canvas* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->setCamera(camera);
    for (int i = 0; i < panels; ++i) {
        // Twelve columns, 130 apart: panel 0 sits at x -60, panel 11 at -1490, and panel 12 is
        // back at -60. With 50 panels the first two columns are five deep.
        bench::AddPanel(&canvas->sceneObject(), -60.0f - 130.0f * static_cast<float>(i % 12), 120.0f);
    }
    return canvas;
}

void BM_UpdateLayoutWhenNothingChanged(benchmark::State& state) {
    ym::Engine engine;
    engine.log().setEcho(false);
    BuildHud(static_cast<int>(state.range(0)));
    // The first pass over the new tree stays outside the timing.
    engine.ui().UpdateLayout();
    for (auto _ : state) engine.ui().UpdateLayout();
}
BENCHMARK(BM_UpdateLayoutWhenNothingChanged)->Arg(10)->Arg(50);

void BM_UpdateLayoutAfterResize(benchmark::State& state) {
    ym::Engine engine;
    engine.log().setEcho(false);
    BuildHud(static_cast<int>(state.range(0)));
    bool wide = false;
    for (auto _ : state) {
        // Flipped before use, so widths run 900, 720, 900 and no iteration repeats the previous
        // one.
        wide = !wide;
        engine.screen().width = wide ? 900 : 720;
        engine.ui().UpdateLayout();
    }
}
BENCHMARK(BM_UpdateLayoutAfterResize)->Arg(10)->Arg(50);

void BM_HandlePress(benchmark::State& state) {
    ym::Engine engine;
    engine.log().setEcho(false);
    BuildHud(static_cast<int>(state.range(0)));
    engine.ui().UpdateLayout();
    for (auto _ : state) benchmark::DoNotOptimize(engine.ui().HandlePress({360, 20}));
}
BENCHMARK(BM_HandlePress)->Arg(10)->Arg(50);

}  // namespace
