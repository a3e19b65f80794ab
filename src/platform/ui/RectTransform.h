#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/math/Ray.h"

namespace ym {

class Canvas;
class SceneObject;

// The rectangle of a UI object inside its parent's rectangle, in canvas reference units: anchors
// (fractions of the parent rectangle), pivot (fraction of its own), the anchored position of its
// pivot relative to the anchor reference point, and the size delta added to the anchored size.
//
// The parent rectangle is the parent object's RectTransform, or the canvas rectangle for direct
// children of a canvas object (an object whose parent has neither has an empty one at its origin).
// The object's local position is the single source of truth: the anchored position is the local x, y
// less the anchor reference point, so setting the local position directly (as game code does) is
// the same as setting the anchored position. When a parent rectangle changes size, its children move
// so that their anchored positions stay: at once when the change comes through a RectTransform
// setter, and at the next UISystem::UpdateLayout for a screen resize or a re-parented ancestor.
class RectTransform : public Component {
public:
    // An axis-aligned rectangle in some object's local space.
    struct Rect {
        Vec2 min{0.0f};
        Vec2 max{0.0f};

        Vec2 size() const { return max - min; }
        Vec2 center() const { return (min + max) * 0.5f; }
        bool Contains(const Vec2& p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
        }
        bool operator==(const Rect&) const = default;
    };

    RectTransform();
    ~RectTransform() override;

    // Changing anchors or pivot keeps the anchored position and the size delta (the object moves).
    const Vec2& anchorMin() const { return m_AnchorMin; }
    void setAnchorMin(const Vec2& v) { SetAnchors(v, m_AnchorMax); }
    const Vec2& anchorMax() const { return m_AnchorMax; }
    void setAnchorMax(const Vec2& v) { SetAnchors(m_AnchorMin, v); }
    void SetAnchors(const Vec2& min, const Vec2& max);
    const Vec2& pivot() const { return m_Pivot; }
    void setPivot(const Vec2& v);
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(const Vec2& v);
    const Vec2& sizeDelta() const { return m_SizeDelta; }
    void setSizeDelta(const Vec2& v);

    // The rectangle in the object's own local space (the pivot at the origin).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Sets the size delta so that the rectangle gets this size under the current anchors.
    void setSize(const Vec2& size);
    // The parent rectangle this one is laid out in, in the parent's local space.
    Rect parentRect() const;
    // The corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> worldCorners() const;

    // The canvas on this object or the nearest one above it; nullptr when there is none.
    Canvas* canvas() const;
    // Where the ray meets the plane of this rectangle, in its local space; false when the ray runs
    // along the plane or the object is scaled flat.
    bool RayToLocalPoint(const Ray& ray, Vec2& local) const;
    // Where a screen point (pixels from the bottom left) lands on this rectangle's plane as seen
    // through its canvas; false without a canvas or when RayToLocalPoint fails.
    bool ScreenPointToLocalPoint(const Vec2& screen, Vec2& local) const;

    // Moves the object so that its anchored position stays under the current parent rectangle.
    // UISystem::UpdateLayout calls it; game code does not need to.
    void Relayout();

    // Layout caches are valid for one generation; anything that may change a rectangle's size
    // starts a new one.
    static uint64_t layoutGeneration();
    static void InvalidateLayout();

    void OnCreate() override;

private:
    friend class UISystem;

    // Brings the size cache up to date.
    void Sync() const;
    // Records the current parent and reference point as what the local position is laid out against,
    // unless it already is laid out under this parent.
    void Settle() const;
    // Whether the object was re-parented (or never laid out) since its position was last laid out.
    bool NeedsSettling() const;
    // Every rectangle below this one that depends on its size: settled before a change, moved after.
    void ForEachDependent(void (*visit)(RectTransform&));
    void BeginSizeChange();
    void EndSizeChange();

    Vec2 m_AnchorMin{0.5f};
    Vec2 m_AnchorMax{0.5f};
    Vec2 m_Pivot{0.5f};
    Vec2 m_SizeDelta{100.0f};

    // Size cache: this rectangle and its anchor reference point, for a layout generation and parent.
    mutable uint64_t m_CacheGeneration = 0;
    mutable ObjectId m_CacheParent;
    mutable Rect m_Rect;
    mutable Vec2 m_Reference{0.0f};
    // The parent and reference point that the local position was last laid out against.
    mutable bool m_LaidOut = false;
    mutable ObjectId m_LaidOutParent;
    mutable Vec2 m_LaidOutReference{0.0f};
};

}  // namespace ym
