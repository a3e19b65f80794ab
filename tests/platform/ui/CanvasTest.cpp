#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UIFixture.h"

namespace ym {
namespace {

using test::ExpectNear;

class CanvasTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        UseScreen(1080, 2400);  // canvas 720 x 1600, 1.5 pixels per unit
    }
};

class CanvasProjectionTest : public CanvasTest, public ::testing::WithParamInterface<test::CanvasView> {};

// Where a widget shows is where its canvas's camera projects its world position.
TEST_P(CanvasProjectionTest, WidgetWorldPositionProjectsToItsScreenPixel) {
    Canvas* canvas = MakeCanvas(GetParam());
    // 100 in from the left edge and 200 below the top: canvas point (-260, 600), pixel (150, 2100).
    RectTransform* coins =
        MakeRect(&canvas->sceneObject(), {0, 1}, {0, 1}, Vec2(0.5f), {100, -200}, {80, 80});
    RectTransform* retry = MakeRect(&canvas->sceneObject(), {1, 0}, {1, 0}, {1, 0}, {-30, 60}, {120, 120});
    Step();

    const Vec3 coinPixel = canvas->WorldToScreenPoint(coins->sceneObject().position());
    ExpectNear(Vec2(coinPixel), {150, 2100}, 0.05f);
    // The retry button's bottom right corner: 30 units in from the right, 60 up.
    ExpectNear(Vec2(canvas->WorldToScreenPoint(retry->worldCorners()[3])), {1035, 90}, 0.05f);
    if (Camera* camera = canvas->camera()) {
        ExpectNear(coinPixel, camera->WorldToScreenPoint(coins->sceneObject().position()));
        // The canvas lies on its plane in front of the camera.
        EXPECT_NEAR(camera->WorldToScreenPoint(canvas->sceneObject().position()).z, canvas->planeDistance(),
                    1e-3f);

        // A moved camera with a different view takes the canvas along from the next frame on.
        camera->sceneObject().setPosition({-8, 4, 10});
        camera->sceneObject().setEulerAngles({0, -75, 10});
        camera->setOrthographicSize(3.5f);
        camera->setFieldOfView(70.0f);
        Step();
        ExpectNear(Vec2(camera->WorldToScreenPoint(coins->sceneObject().position())), {150, 2100}, 0.05f);
    }

    // After a resize too.
    UseScreen(1440, 2560);  // 900 wide: the coins sit at (-350, 600), pixel (160, 2240)
    Step();
    ExpectNear(Vec2(canvas->WorldToScreenPoint(coins->sceneObject().position())), {160, 2240}, 0.05f);
}

TEST_P(CanvasProjectionTest, ScreenPointsMapBackOntoTheCanvas) {
    Canvas* canvas = MakeCanvas(GetParam());
    RectTransform* panel =
        MakeRect(&canvas->sceneObject(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {50, -100}, {300, 200});
    Step();
    Vec2 local;
    ASSERT_TRUE(panel->ScreenPointToLocalPoint(ToScreen({50 + 120, -100 - 80}), local));
    ExpectNear(local, {120, -80}, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Views, CanvasProjectionTest,
                         ::testing::Values(test::CanvasView::Orthographic, test::CanvasView::Perspective,
                                           test::CanvasView::Overlay),
                         [](const auto& param) {
                             switch (param.param) {
                                 case test::CanvasView::Orthographic:
                                     return "Orthographic";
                                 case test::CanvasView::Perspective:
                                     return "Perspective";
                                 default:
                                     return "Overlay";
                             }
                         });

TEST_F(CanvasTest, CanvasFillsItsCamerasView) {
    Canvas* ortho = MakeCanvas(View::Orthographic, "Ortho");
    Canvas* persp = MakeCanvas(View::Perspective, "Persp");
    Step();
    // Orthographic: 2 x orthographicSize tall; perspective: 2 d tan(fov / 2) at the plane distance.
    EXPECT_NEAR(ortho->scaleFactor() * 1600.0f, 12.0f, 1e-4f);
    EXPECT_NEAR(persp->scaleFactor() * 1600.0f, 2.0f * 12.0f * std::tan(glm::radians(25.0f)), 1e-4f);
    for (Canvas* c : {ortho, persp}) {
        const Camera& camera = *c->camera();
        const SceneObject& o = c->sceneObject();
        ExpectNear(o.position(), camera.sceneObject().position() + camera.sceneObject().forward() * 12.0f);
        ExpectNear(o.forward(), camera.sceneObject().forward());
        ExpectNear(o.lossyScale(), Vec3(c->scaleFactor()));
        // The canvas's corners are the screen's corners.
        const auto corners = o.GetComponent<RectTransform>()->worldCorners();
        ExpectNear(Vec2(camera.WorldToScreenPoint(corners[0])), {0, 0}, 0.05f);
        ExpectNear(Vec2(camera.WorldToScreenPoint(corners[2])), {1080, 2400}, 0.05f);
    }
}

}  // namespace
}  // namespace ym
