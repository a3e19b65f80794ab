/*
 * Gives UI tests a screen of a chosen size, canvases of three kinds, widgets to place on them and
 * a way to press a point. The widget makers build on one another: a button is an image with a
 * Button on the same object, and an image is a centre-anchored rectangle with an Image. Tests work
 * in canvas units, and ToScreen turns a canvas point into the pixel that a press needs. It reads
 * the screen size at the time of the call, so UseScreen has to come first.
 */
#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace ym::test {

// The components are checked separately and without stopping the test, so a failure names the axis
// that is off.
inline void ExpectNear(const Vec2& actual, const Vec2& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

inline void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The three ways a canvas is seen.
enum class CanvasView { Orthographic, Perspective, Overlay };

// Canvases and widgets placed on them.
class UITest : public EngineTest {
protected:
    using View = CanvasView;

    // Only the size is stored and no frame runs, so a test that reads rectangles afterwards calls
    // Step first.
    void UseScreen(int width, int height) {
        engine->screen().width = width;
        engine->screen().height = height;
    }

    // A canvas drawn by its own camera, which stands somewhere off the origin looking askew, so
    // that placement mistakes show.
    Canvas* MakeCanvas(View view, const std::string& name = "Canvas") {
        SceneObject* o = SceneObject::Create(name);
        Canvas* canvas = o->AddComponent<Canvas>();
        if (view != View::Overlay) {
            SceneObject* eye = SceneObject::Create(name + " Camera");
            eye->setPosition({3.0f, -2.0f, -40.0f});
            eye->setEulerAngles({5.0f, 20.0f, 0.0f});
            Camera* camera = eye->AddComponent<Camera>();
            camera->setOrthographic(view == View::Orthographic);
            camera->setOrthographicSize(6.0f);
            camera->setFieldOfView(50.0f);
            canvas->setPlaneDistance(12.0f);
            canvas->setCamera(camera);
        }
        return canvas;
    }

    static RectTransform* MakeRect(SceneObject* parent, const Vec2& anchorMin, const Vec2& anchorMax,
                                   const Vec2& pivot, const Vec2& anchored, const Vec2& sizeDelta,
                                   const std::string& name = "Rect") {
        SceneObject* o = SceneObject::Create(name, parent);
        RectTransform* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->setPivot(pivot);
        rt->setSizeDelta(sizeDelta);
        rt->setAnchoredPosition(anchored);
        return rt;
    }

    // A centre-anchored image; `center` and `size` in canvas reference units.
    static Image* MakeImage(SceneObject* parent, const Vec2& center, const Vec2& size,
                            const std::string& name = "Image") {
        RectTransform* rt = MakeRect(parent, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), center, size, name);
        return rt->sceneObject().AddComponent<Image>();
    }

    // The click handler keeps a reference to the counter, which must therefore outlive the button.
    static Button* MakeButton(SceneObject* parent, const Vec2& center, const Vec2& size, int& clicks,
                              const std::string& name = "Button") {
        Image* image = MakeImage(parent, center, size, name);
        Button* button = image->sceneObject().AddComponent<Button>();
        button->onClick.Add([&clicks] { ++clicks; });
        return button;
    }

    // The screen pixel where a point of a canvas (reference units from its centre) shows.
    Vec2 ToScreen(const Vec2& canvasPoint) const {
        // At 1080 x 2400 the canvas is 720 x 1600, so (200, -300) gives x = (200 / 720 + 0.5) *
        // 1080 = 840 and y = (-300 / 1600 + 0.5) * 2400 = 750.
        const ScreenState& s = engine->screen();
        const Vec2 size = Canvas::SizeForScreen(s.width, s.height);
        return {(canvasPoint.x / size.x + 0.5f) * static_cast<float>(s.width),
                (canvasPoint.y / size.y + 0.5f) * static_cast<float>(s.height)};
    }

    // Presses through the whole engine frame.
    void Tap(const Vec2& screen) {
        // The tap is only queued here and the frame that follows handles it, so click counts can
        // be checked as soon as Tap returns.
        engine->input().QueueTap(screen);
        Step();
    }
};

}  // namespace ym::test
