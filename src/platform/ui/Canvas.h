#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/math/Ray.h"
#include "platform/ui/RectTransform.h"

namespace ym {

class Camera;

// The root of a UI tree. Its rectangle is always kReferenceHeight reference units tall and as wide
// as the screen's aspect ratio makes it (720 wide on a 9:20 screen, 900 on 1440 x 2560), centred on
// the canvas object. It is drawn by its camera, on a plane `planeDistance` in front of it: the canvas
// object is placed there with the camera's rotation and scaled so that the canvas fills the camera's
// view, so widgets have real world positions that the camera projects to where they show. Without
// a camera the canvas lies over the screen with one world unit per pixel (overlay). Canvases with a
// higher sorting order draw on top and get presses first; among equal ones the later-made is on top.
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 720.0f;
    static constexpr float kReferenceHeight = 1600.0f;

    Canvas();
    ~Canvas() override;

    Camera* camera() const;
    void setCamera(Camera* c);
    float planeDistance() const { return m_PlaneDistance; }
    void setPlaneDistance(float d);
    int sortingOrder() const { return m_SortingOrder; }
    void setSortingOrder(int o) { m_SortingOrder = o; }
    bool overlay() const { return camera() == nullptr; }

    // The canvas size in reference units for a screen of this many pixels.
    static Vec2 SizeForScreen(int width, int height);
    // The size for the current screen.
    Vec2 size() const;
    // The canvas rectangle in the canvas object's local space.
    RectTransform::Rect rect() const;
    // World units per reference unit (pixels per reference unit for an overlay canvas).
    float scaleFactor() const;

    // Places the canvas object in front of its camera (or over the screen); UISystem::UpdateLayout
    // does this every frame, so that a moving camera or a resized screen is followed.
    void UpdatePlacement();
    // The ray along which a screen point (pixels from the bottom left) meets the canvas's widgets.
    Ray ScreenPointToRay(const Vec2& screen) const;
    // Where a world point shows on screen, in pixels from the bottom left; z is the depth in front
    // of the camera (0 for overlay).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // World to clip space, for drawing: the camera's projection times view, or the screen's pixels.
    Mat4 viewProjection() const;

    void OnCreate() override;

private:
    Ref<Camera> m_Camera;
    float m_PlaneDistance = 10.0f;
    int m_SortingOrder = 0;
};

}  // namespace ym
