/*
 * Checks that PictureWatch::Update answers true when the picture differs from the one it saw last,
 * and false when it does not. Each test builds a Scene and looks once to give the watch something
 * to compare with, then looks again after a change, or after none. The parameterised test runs
 * this sequence for each row of the Change table and ends with one more look that must answer
 * false, so a change is reported once. The looks of a test share one watch, so their order
 * matters.
 */
#include "platform/idle/PictureWatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

// A small scene of everything a frame shows: a camera, a sun, a box, a label in the world and a
// canvas with an image and a text.
struct Scene {
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* box = nullptr;
    // Kept here as well as handed to the MeshFilter, so that the Submeshes row can edit the very
    // mesh the box draws.
    std::shared_ptr<Mesh> mesh;
    Text* label = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;

    Scene() {
        camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->sceneObject().setPosition({0.0f, 5.0f, -5.0f});
        sun = SceneObject::Create("Sun")->AddComponent<Light>();
        // The box stays at its default position. BoxSetInPlace relies on that when it sets zero
        // again and expects no change.
        SceneObject* o = SceneObject::Create("Box");
        mesh = std::make_shared<Mesh>();
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->indices = {0, 1, 2};
        o->AddComponent<MeshFilter>()->setSharedMesh(mesh);
        box = o->AddComponent<MeshRenderer>();
        box->setSharedMaterial(std::make_shared<Material>("Red", Vec4(1.0f, 0.0f, 0.0f, 1.0f)));
        label = SceneObject::Create("Label")->AddComponent<Text>();
        label->setText("3");
        Canvas* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
        group = canvas->sceneObject().AddComponent<CanvasGroup>();
        SceneObject* widget = SceneObject::Create("Widget", &canvas->sceneObject());
        widget->AddComponent<RectTransform>()->setSizeDelta({200.0f, 100.0f});
        image = widget->AddComponent<Image>();
        SceneObject* caption = SceneObject::Create("Caption", widget);
        caption->AddComponent<RectTransform>()->setSizeDelta({200.0f, 100.0f});
        text = caption->AddComponent<Text>();
        text->setText("Level 1");
    }
};

// One row of the table: an edit made between two looks, and the answer expected from the second.
// The edit also gets the Engine because some changes, such as ScreenTurns, lie outside the Scene.
struct Change {
    const char* name;
    std::function<void(Scene&, Engine&)> apply;
    bool shows;  // whether the frame after it looks different
};

class PictureWatchTest : public test::EngineTest, public testing::WithParamInterface<Change> {
protected:
    // Lays the UI out before comparing, because the parameterised test runs no engine frame
    // between the change and the look. Each call also makes the current picture the one that the
    // next call compares with.
    bool Look() {
        engine->ui().UpdateLayout();
        return watch.Update(engine->screen(), engine->frameScene());
    }
    // GoogleTest builds a new fixture for each test, so every test and every row starts with a
    // watch that has seen nothing.
    PictureWatch watch;
};

TEST_F(PictureWatchTest, AStillSceneLooksTheSameFrameAfterFrame) {
    Scene scene;
    EXPECT_TRUE(Look()) << "the first look has nothing to compare with";
    // A whole engine frame passes with nothing edited, so running a frame must not count as a
    // change by itself.
    Step();
    EXPECT_FALSE(Look());
    EXPECT_FALSE(Look());
    // Nothing in the scene changes here; dropping the remembered picture is enough to make the
    // next look answer true.
    watch.Invalidate();
    EXPECT_TRUE(Look());
}

TEST_P(PictureWatchTest, EveryChangeToWhatIsDrawnShows) {
    Scene scene;
    // The answer is ignored because a first look is always true. Without this call BoxSetInPlace
    // would get that true instead of the false it expects.
    Look();
    GetParam().apply(scene, *engine);
    EXPECT_EQ(Look(), GetParam().shows);
    EXPECT_FALSE(Look()) << "and the frame after is like it";
}

// The lambda at the end turns each row's name into part of the test's name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Changes, PictureWatchTest,
    testing::Values(
        Change{"BoxMoves",
               [](Scene& s, Engine&) {
                   // A hundredth of a unit is enough to count as a move.
                   s.box->sceneObject().setPosition({0.0f, 0.0f, 0.01f});
               },
               true},
        // Setting what is already there changes nothing.
        Change{"BoxSetInPlace", [](Scene& s, Engine&) { s.box->sceneObject().setPosition(Vec3(0.0f)); },
               false},
        Change{"BoxHidden", [](Scene& s, Engine&) { s.box->sceneObject().SetActive(false); }, true},
        Change{"RendererOff", [](Scene& s, Engine&) { s.box->setEnabled(false); }, true},
        Change{"MaterialColour",
               [](Scene& s, Engine&) {
                   // Only alpha differs from the colour given in Scene, 0.5 instead of 1.
                   s.box->material()->setColor({1, 0, 0, 0.5f});
               },
               true},
        Change{"OtherMaterial",
               [](Scene& s, Engine&) {
                   // Name and colour equal those of the material it replaces, so a different
                   // material object counts as a change even when its values match.
                   s.box->setSharedMaterial(std::make_shared<Material>("Red", Vec4(1, 0, 0, 1)));
               },
               true},
        Change{"OtherLayer", [](Scene& s, Engine&) { s.box->sceneObject().setLayer(3); }, true},
        Change{"NoShadows", [](Scene& s, Engine&) { s.box->setCastShadows(false); }, true},
        Change{"Submeshes",
               [](Scene& s, Engine&) {
                   // Edits the mesh in place while the filter keeps the same pointer, so comparing
                   // mesh pointers alone would miss it.
                   s.mesh->submeshes = {{0u, 3u}};
               },
               true},
        Change{"CameraTurns",
               [](Scene& s, Engine&) {
                   s.camera->sceneObject().setEulerAngles({30, 0, 0});
               },
               true},
        Change{"CameraZooms", [](Scene& s, Engine&) { s.camera->setFieldOfView(30.0f); }, true},
        Change{"Background",
               [](Scene& s, Engine&) {
                   s.camera->setBackgroundColor({0, 1, 0, 1});
               },
               true},
        Change{"SunDims", [](Scene& s, Engine&) { s.sun->setIntensity(0.5f); }, true},
        Change{"LabelText", [](Scene& s, Engine&) { s.label->setText("2"); }, true},
        Change{"ImageFill", [](Scene& s, Engine&) { s.image->setFillAmount(0.5f); }, true},
        Change{"ImageSprite", [](Scene& s, Engine&) { s.image->setSprite("coin"); }, true},
        Change{"CanvasText", [](Scene& s, Engine&) { s.text->setText("Level 2"); }, true},
        Change{"TextColour",
               [](Scene& s, Engine&) {
                   s.text->setColor({1, 1, 0, 1});
               },
               true},
        Change{"GroupFades", [](Scene& s, Engine&) { s.group->setAlpha(0.5f); }, true},
        Change{"WidgetMoves",
               [](Scene& s, Engine&) {
                   s.image->sceneObject().GetComponent<RectTransform>()->setAnchoredPosition({10, 0});
               },
               true},
        Change{"ScreenTurns",
               [](Scene&, Engine& e) {
                   // Written straight into the engine's screen, with no object of the scene
                   // touched.
                   e.screen().width = 1600;
                   e.screen().height = 720;
               },
               true},
        Change{"ParticleBurst",
               [](Scene&, Engine&) {
                   // Created after the first look, so this row covers something joining the scene
                   // rather than something in it being edited.
                   auto* p = SceneObject::Create("Burst")->AddComponent<ParticleSystem>();
                   p->Emit(3);
               },
               true}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ym
