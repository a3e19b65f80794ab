/*
 * Builds small scenes and checks what a FrameScene gathers from them for one frame. The table of
 * cases starts from one full Scene, applies a single change and compares the size of each list,
 * gathering into the same FrameScene so that leftovers would show. Further tests look at what the
 * sizes cannot tell: which mesh filter goes with a model, the order of cameras and the draw list
 * of each canvas. The last test runs whole engine steps with a renderer that changes the scene
 * while it draws.
 */
#include "platform/render/FrameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

// One of everything a frame shows: a camera, a sun, a box, a puff of particles, a label in the
// world and a canvas with an image and a caption.
struct Scene {
    // Plain pointers into the engine's scene: nothing here deletes them, and a case may destroy
    // what one points to.
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* box = nullptr;
    ParticleSystem* puff = nullptr;
    Text* label = nullptr;
    Canvas* canvas = nullptr;
    Text* caption = nullptr;

    Scene() {
        camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        sun = SceneObject::Create("Sun")->AddComponent<Light>();
        SceneObject* o = SceneObject::Create("Box");
        // The mesh is left as constructed, with nothing to draw, and the box still counts as a
        // model.
        o->AddComponent<MeshFilter>()->setSharedMesh(std::make_shared<Mesh>());
        box = o->AddComponent<MeshRenderer>();
        box->setSharedMaterial(std::make_shared<Material>("Red", Vec4(1.0f, 0.0f, 0.0f, 1.0f)));
        puff = SceneObject::Create("Puff")->AddComponent<ParticleSystem>();
        // A system without live particles is not gathered, as the ParticlesGone case shows, so it
        // needs some from the start.
        puff->Emit(3);
        // No canvas above it, so this text counts among the labels and not among a canvas's
        // graphics.
        label = SceneObject::Create("Label")->AddComponent<Text>();
        label->setText("3");
        canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
        SceneObject* widget = SceneObject::Create("Widget", &canvas->sceneObject());
        widget->AddComponent<RectTransform>()->setSizeDelta({200.0f, 100.0f});
        widget->AddComponent<Image>();
        // The caption is a grandchild of the canvas, so the draw list has to reach below the
        // canvas's direct children.
        SceneObject* text = SceneObject::Create("Caption", widget);
        text->AddComponent<RectTransform>()->setSizeDelta({200.0f, 100.0f});
        caption = text->AddComponent<Text>();
        caption->setText("Level 1");
    }
};

// The defaults describe an untouched Scene, so Counts{} means that nothing was lost. The two
// graphics are the widget's image and the caption.
struct Counts {
    std::size_t cameras = 1, lights = 1, models = 1, particleSystems = 1, labels = 1, canvases = 1,
                graphics = 2;
    // Compares every list, so a case that empties one also proves that the others kept their
    // contents.
    bool operator==(const Counts&) const = default;
};

// Lets a failed comparison print the lists by name.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << c.cameras << " cameras, " << c.lights << " lights, " << c.models << " models, "
               << c.particleSystems << " particle systems, " << c.labels << " labels, " << c.canvases
               << " canvases, " << c.graphics << " graphics";
}

Counts CountsOf(const FrameScene& scene) {
    Counts c;
    c.cameras = scene.cameras().size();
    c.lights = scene.lights().size();
    c.models = scene.models().size();
    c.particleSystems = scene.particleSystems().size();
    c.labels = scene.labels().size();
    c.canvases = scene.canvases().size();
    // The default is 2 and the loop adds to it, so it has to start from zero; the other fields are
    // simply overwritten.
    c.graphics = 0;
    for (std::size_t i = 0; i < scene.canvases().size(); ++i) c.graphics += scene.drawList(i).size();
    return c;
}

struct Case {
    const char* name;
    // Runs between two gatherings, on a scene already seen whole.
    std::function<void(Scene&)> apply;
    Counts expected;
};

class FrameSceneTest : public test::EngineTest, public testing::WithParamInterface<Case> {
protected:
    // The layout is brought up to date first, so that the draw lists are taken from a UI that has
    // been laid out. No frame passes here, so a destroyed object has to be left out before any
    // step has run.
    void Gather() {
        engine->ui().UpdateLayout();
        scene.Gather(engine->ui());
    }
    // Kept from one Gather() to the next: a list that was added to instead of replaced would grow.
    FrameScene scene;
};

TEST_P(FrameSceneTest, TakesWhatTheFrameMayShow) {
    Scene s;
    Gather();
    ASSERT_EQ(CountsOf(scene), Counts{}) << "all of it, to begin with";
    GetParam().apply(s);
    Gather();
    EXPECT_EQ(CountsOf(scene), GetParam().expected);
    Gather();
    EXPECT_EQ(CountsOf(scene), GetParam().expected) << "gathered again, it replaces what it had";
}

// The member pointer picks the one list that differs: Without(&Counts::graphics, 1) expects the
// caption or the image gone and all other lists as they were.
Counts Without(std::size_t Counts::*list, std::size_t left = 0) {
    Counts c;
    c.*list = left;
    return c;
}

// Each case's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSceneTest,
    testing::Values(
        Case{"CameraOff", [](Scene& s) { s.camera->setEnabled(false); }, Without(&Counts::cameras)},
        Case{"CameraHidden", [](Scene& s) { s.camera->sceneObject().SetActive(false); },
             Without(&Counts::cameras)},
        Case{"CameraDestroyed", [](Scene& s) { Destroy(&s.camera->sceneObject()); },
             Without(&Counts::cameras)},
        Case{"LightOff", [](Scene& s) { s.sun->setEnabled(false); }, Without(&Counts::lights)},
        Case{"LightDestroyed", [](Scene& s) { Destroy(s.sun); }, Without(&Counts::lights)},
        Case{"RendererOff", [](Scene& s) { s.box->setEnabled(false); }, Without(&Counts::models)},
        Case{"RendererDestroyed", [](Scene& s) { Destroy(s.box); }, Without(&Counts::models)},
        // The renderer skips what it cannot draw; the picture check still sees it change.
        Case{"RendererWithoutMaterials", [](Scene& s) { s.box->setSharedMaterials({}); }, Counts{}},
        Case{"ParticlesOff", [](Scene& s) { s.puff->setEnabled(false); }, Without(&Counts::particleSystems)},
        Case{"ParticlesGone", [](Scene& s) { s.puff->Clear(); }, Without(&Counts::particleSystems)},
        Case{"LabelOff", [](Scene& s) { s.label->setEnabled(false); }, Without(&Counts::labels)},
        Case{"LabelDestroyed", [](Scene& s) { Destroy(s.label); }, Without(&Counts::labels)},
        Case{"EmptyLabel", [](Scene& s) { s.label->setText(""); }, Counts{}},
        // A text moved under a canvas is the canvas's.
        Case{"LabelOntoCanvas",
             [](Scene& s) {
                 s.label->sceneObject().AddComponent<RectTransform>();
                 s.label->sceneObject().SetParent(&s.canvas->sceneObject());
             },
             [] {
                 // The text leaves the labels and joins the image and the caption, which makes
                 // three graphics.
                 Counts c = Without(&Counts::labels);
                 c.graphics = 3;
                 return c;
             }()},
        Case{"CanvasOff", [](Scene& s) { s.canvas->setEnabled(false); },
             [] {
                 // The widgets are still there, but their draw list goes with the canvas, so the
                 // sum in CountsOf runs over nothing.
                 Counts c = Without(&Counts::canvases);
                 c.graphics = 0;
                 return c;
             }()},
        Case{"CaptionOff", [](Scene& s) { s.caption->setEnabled(false); }, Without(&Counts::graphics, 1)}),
    [](const auto& test) { return std::string(test.param.name); });

// Runs without a parameter, so neither this test nor Gather() may call GetParam().
TEST_F(FrameSceneTest, TakesEachModelsMeshFilter) {
    Scene s;
    SceneObject* bare = SceneObject::Create("Bare");
    // A renderer without a mesh filter is still a model; its filter is null, which whoever reads
    // the list has to expect.
    bare->AddComponent<MeshRenderer>();
    Gather();
    ASSERT_EQ(scene.models().size(), 2u);
    EXPECT_EQ(scene.models()[0].renderer, s.box);
    EXPECT_EQ(scene.models()[0].filter, s.box->GetComponent<MeshFilter>());
    EXPECT_EQ(scene.models()[1].filter, nullptr);
}

TEST_F(FrameSceneTest, CamerasGoByDepthThenAge) {
    auto make = [](float depth) {
        Camera* c = SceneObject::Create("Camera")->AddComponent<Camera>();
        c->setDepth(depth);
        return c;
    };
    // Created out of order on purpose. By depth they go -1, 0, 0, 2, and the two at 0 keep the
    // order they were created in.
    Camera* high = make(2.0f);
    Camera* first = make(0.0f);
    Camera* low = make(-1.0f);
    Camera* second = make(0.0f);
    Gather();
    EXPECT_EQ(scene.cameras(), (std::vector<Camera*>{low, first, second, high}));
}

TEST_F(FrameSceneTest, EachCanvasHasItsOwnGraphicsInDrawingOrder) {
    auto make = [](int order, int graphics) {
        Canvas* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
        canvas->setSortingOrder(order);
        for (int i = 0; i < graphics; ++i) {
            SceneObject* o = SceneObject::Create("Image", &canvas->sceneObject());
            o->AddComponent<RectTransform>();
            o->AddComponent<Image>();
        }
        return canvas;
    };
    Canvas* top = make(5, 1);
    Canvas* bottom = make(-1, 3);
    // A canvas without graphics keeps its place with an empty list, so that index i means the same
    // canvas in canvases() and drawList(i).
    Canvas* empty = make(0, 0);
    Gather();
    ASSERT_EQ(scene.canvases(), (std::vector<Canvas*>{bottom, empty, top}));
    for (std::size_t i = 0; i < scene.canvases().size(); ++i) {
        std::vector<UISystem::DrawItem> expected;
        // The UI system's own list for that canvas is the reference, both for which graphics there
        // are and for their order.
        engine->ui().CollectDrawList(*scene.canvases()[i], expected);
        const auto list = scene.drawList(i);
        ASSERT_EQ(list.size(), expected.size()) << "canvas " << i;
        for (std::size_t k = 0; k < list.size(); ++k) EXPECT_EQ(list[k].graphic, expected[k].graphic);
    }
}

// A renderer that changes the scene while it draws, then reads the frame's scene.
class Probe : public FrameRenderer {
public:
    void Render() override {
        // An empty std::function throws when called. The change comes before the reading, so the
        // count shows whether it reached the frame's lists.
        if (change) change();
        cameras = Engine::Current().frameScene().cameras().size();
    }
    std::function<void()> change;
    std::size_t cameras = 0;
};

using EngineFrameSceneTest = test::EngineTest;

// In the render step the renderer reads what the picture check saw; at any other time, what is
// there now.
TEST_F(EngineFrameSceneTest, IsTheRenderStepsOwnThereAndFreshElsewhere) {
    Probe probe;
    engine->SetRenderer(&probe);
    Camera* turnedOff = SceneObject::Create("Turned off")->AddComponent<Camera>();
    probe.change = [turnedOff] { turnedOff->setEnabled(false); };
    // The camera is on when the frame is gathered and goes off inside Render(), so the probe still
    // counts 1.
    Step();
    EXPECT_EQ(probe.cameras, 1u) << "gathered in the frame, before the renderer ran";
    EXPECT_TRUE(engine->frameScene().cameras().empty()) << "gathered again after the frame";

    // A camera that goes at the end of the frame is not read after it.
    SceneObject* doomed = SceneObject::Create("Doomed");
    doomed->AddComponent<Camera>();
    SceneObject::Create("Kept")->AddComponent<Camera>();
    probe.change = [doomed] { Destroy(doomed); };
    Step();
    // Doomed and Kept; the camera turned off in the first step is no longer gathered.
    EXPECT_EQ(probe.cameras, 2u);
    ASSERT_EQ(engine->frameScene().cameras().size(), 1u);
    EXPECT_EQ(engine->frameScene().cameras().front()->sceneObject().name(), "Kept");
    // The probe lives only as long as this function, while the engine belongs to the fixture, so
    // the engine must not keep the pointer.
    engine->SetRenderer(nullptr);
}

}  // namespace
}  // namespace ym
