#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

namespace ym {

class Canvas;
class Graphic;
class Image;
class Text;

// The UI's frame work: layout upkeep, hit testing of presses, and the draw list for the renderer.
//
// Order: canvases with a higher sorting order (then the later-made) are on top. Within a canvas the
// hierarchy is drawn depth first, a parent before its children and earlier siblings before later
// ones, so the topmost graphic at a point is the one drawn last. A canvas object below another
// canvas is a canvas of its own, not part of the outer one.
class UISystem {
public:
    // One graphic to draw: its object's world matrix, its rectangle in that object's local space, and
    // the opacity of the canvas groups above it (to be multiplied with its own colour).
    struct DrawItem {
        const Graphic* graphic = nullptr;
        const Image* image = nullptr;  // set when the graphic is an Image
        const Text* text = nullptr;    // set when the graphic is a Text
        Mat4 localToWorld{1.0f};
        RectTransform::Rect rect;
        float alpha = 1.0f;
    };

    // Handles a pointer press at a screen point (pixels from the bottom left). True when it hit a UI
    // graphic, so that it must not reach the scene behind. The hit graphic's nearest Button (on its
    // object or above) is clicked when it is enabled and interactable and no canvas group above it
    // turns interaction off.
    bool HandlePress(const Vec2& screenPosition);

    // The topmost graphic that catches presses at this screen point, or nullptr: an active, enabled
    // Image or Text with raycastTarget on whose rectangle contains the point in its own local space,
    // not under a canvas group that lets raycasts through.
    Graphic* Raycast(const Vec2& screenPosition);

    // Settles layout: follows screen resizes and re-parented objects (children keep their anchored
    // positions) and places every canvas in front of its camera. Nearly free when nothing changed.
    // The engine calls it every frame before rendering; hit tests call it first.
    void UpdateLayout();

    // The active, enabled canvases in drawing order, bottom first (fills `out`, cleared first).
    void CollectCanvases(std::vector<Canvas*>& out) const;
    // Appends the canvas's visible graphics in drawing order.
    void CollectDrawList(const Canvas& canvas, std::vector<DrawItem>& out) const;

private:
    std::vector<Canvas*> m_Canvases;
    std::vector<RectTransform*> m_Rects;
    uint64_t m_LaidOutGeneration = 0;
    int m_ScreenWidth = -1;
    int m_ScreenHeight = -1;
};

}  // namespace ym
