// The renderer's frame allocates nothing once it has seen the scene: the test executable counts every
// heap allocation (bench/AllocationCounter.cpp replaces operator new).

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "RenderScene.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Layers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ym {
namespace {

class RenderAllocationTest : public test::RenderTest {};

// Puts one of each kind of drawable in the scene: an outlined box, a lit box, a transparent quad,
// particles, a world label and a canvas with images and text. After the warm-up, only the calls to
// Render are measured.
TEST_F(RenderAllocationTest, AFrameOfEverythingAllocatesNothingAfterWarmUp) {
    BuildStage();
    MeshRenderer* selected = test::AddModel("Selected", test::BoxMesh(Vec3(1.0f), {0.0f, 0.5f, 0.0f}),
                                            {0.2f, 0.8f, 0.3f, 1.0f}, {-1, 0, 0});
    selected->sceneObject().setLayer(Layers::kOutlines);
    MeshRenderer* box = test::AddModel("Box", test::BoxMesh(Vec3(1.0f), {0.0f, 0.5f, 0.0f}),
                                       {0.9f, 0.1f, 0.1f, 1.0f}, {1.5f, 0.0f, 1.0f});
    box->setSharedMaterials({box->sharedMaterial(), std::make_shared<Material>("Trim", Vec4(0.2f))});
    // Lies slightly above the ground, since two quads at the same height would compete for the
    // same depth values.
    MeshRenderer* highlight =
        test::AddModel("Highlight", test::GroundMesh(3.0f), {1, 1, 1, 0.4f}, {0, 0.05f, 0});
    highlight->sharedMaterial()->setTransparent(true);
    highlight->sharedMaterial()->setLit(false);

    SceneObject* fx = SceneObject::Create("Confetti");
    fx->setPosition({0.0f, 2.0f, 0.0f});
    auto* particles = fx->AddComponent<ParticleSystem>();
    ParticleSystem::Settings settings;
    // At 200 particles a second living half a second each, about 100 are alive once the flow is
    // steady, below the cap of 200 set further down.
    settings.emissionRate = 200.0f;
    settings.startLifetime = 0.5f;
    settings.startColor = ParticleSystem::StartColor::Pick({{1, 0, 0, 1}, {0, 0, 1, 1}});
    settings.maxParticles = 200;
    particles->setSettings(settings);
    particles->setPlayOnAwake(true);

    SceneObject* turns = SceneObject::Create("Turns");
    turns->setPosition({1.5f, 1.6f, 1.0f});
    // Has no canvas above it, so it is drawn in the world and counted as a label, not as a UI
    // item.
    auto* label = turns->AddComponent<Text>();
    label->setText("3");
    label->setFontSize(0.5f);

    // Everything parented below this canvas is counted as UI: the panel's image, the coin's image
    // and the amount's text make the three items expected at the end.
    Canvas* canvas = SceneObject::Create("HUD")->AddComponent<Canvas>();
    SceneObject* panel = SceneObject::Create("Coins", &canvas->sceneObject());
    panel->AddComponent<RectTransform>()->setSizeDelta({300.0f, 100.0f});
    auto* image = panel->AddComponent<Image>();
    image->setSprite("rounded");
    image->setFillMethod(Image::FillMethod::Radial);
    SceneObject* icon = SceneObject::Create("Coin", panel);
    icon->AddComponent<RectTransform>()->setSizeDelta({80.0f, 80.0f});
    icon->AddComponent<Image>()->setSprite("coin");
    SceneObject* amount = SceneObject::Create("Amount", panel);
    amount->AddComponent<RectTransform>()->setSizeDelta({200.0f, 80.0f});
    auto* text = amount->AddComponent<Text>();
    text->setText("120");
    text->setOutlineWidth(3.0f);
    renderer.setShowFps(true);

    // Warm up: every mesh uploaded, every label drawn, every buffer at its size.
    StepFrames(30);
    // Detached so that Step advances the engine without drawing. The loop then calls Render
    // itself, and what the engine allocates while stepping stays out of the count.
    engine->SetRenderer(nullptr);
    uint64_t allocations = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // Changes the radial fill on each measured frame, from 0 up to 29/30, so the renderer has
        // to cope with a UI that differs from the frame before.
        image->setFillAmount(static_cast<float>(frame) / 30.0f);
        Step();
        // Read after Step and right before Render, so the difference covers the drawing alone.
        const uint64_t before = bench::AllocationCount();
        renderer.Render();
        allocations += bench::AllocationCount() - before;
    }
    EXPECT_EQ(allocations, 0u);
    // Describes the last frame rendered. Without these checks, a renderer that skipped the scene
    // would pass with zero allocations.
    const RenderStats& stats = renderer.stats();
    // It did draw everything it was given.
    EXPECT_GT(stats.particles, 0);
    // Only the box named Selected is on the outlines layer.
    EXPECT_EQ(stats.outlined, 1);
    EXPECT_EQ(stats.labels, 1);
    EXPECT_EQ(stats.uiItems, 3);
    EXPECT_GT(stats.shadowCasters, 0);
}

}  // namespace
}  // namespace ym
