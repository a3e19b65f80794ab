/*
 * Works out UI rectangles on demand from the parent's rectangle, and moves objects so that their
 * anchored positions survive a size change. Sync caches the rectangle and its anchor reference for
 * one value of a shared generation counter, while Settle records the reference that the local
 * position was laid out against. A size-changing setter settles the object and its dependents,
 * changes the value, starts a new generation and relays the dependents, so the old reference is on
 * record before anything moves.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace ym {

namespace {

// Starts at 1 because a cache stamped 0 has never been filled and must not match.
uint64_t g_LayoutGeneration = 1;

ObjectId ParentId(const SceneObject& o) {
    return o.parent() ? o.parent()->id() : ObjectId{};
}

// A canvas wins over a RectTransform on the same object. Calling rt->rect() syncs the parent
// first, so a stale chain is refreshed from the top down.
RectTransform::Rect RectOfParent(const SceneObject* parent) {
    if (!parent) return {};
    if (const Canvas* canvas = parent->GetComponent<Canvas>()) return canvas->rect();
    if (const RectTransform* rt = parent->GetComponent<RectTransform>()) return rt->rect();
    return {};
}

}  // namespace

uint64_t RectTransform::layoutGeneration() {
    return g_LayoutGeneration;
}
void RectTransform::InvalidateLayout() {
    ++g_LayoutGeneration;
}

// A new or vanishing rectangle changes the parent rectangle of the objects below it.
RectTransform::RectTransform() {
    InvalidateLayout();
}
RectTransform::~RectTransform() {
    InvalidateLayout();
}

void RectTransform::Sync() const {
    const SceneObject& o = sceneObject();
    const ObjectId parent = ParentId(o);
    if (m_CacheGeneration == g_LayoutGeneration && m_CacheParent == parent) return;
    // Re-parented: the rectangles below may change size too.
    if (m_CacheGeneration != 0 && m_CacheParent != parent) InvalidateLayout();
    m_CacheParent = parent;
    if (const Canvas* canvas = o.GetComponent<Canvas>()) {
        // A canvas object's rectangle is the canvas; its placement is the canvas's own business.
        m_Rect = canvas->rect();
        m_Reference = Vec2(0.0f);
    } else {
        // Along x, with a parent from -100 to 100, anchors 0 and 1, size delta -20 and pivot 0.25:
        // the size is 200 - 20 = 180, the reference is -100 + 200 * 0.25 = -50, and the rectangle
        // runs from -45 to 135.
        const Rect p = RectOfParent(o.parent());
        const Vec2 anchorMin = p.min + m_AnchorMin * p.size();
        const Vec2 anchorMax = p.min + m_AnchorMax * p.size();
        const Vec2 size = anchorMax - anchorMin + m_SizeDelta;
        m_Reference = anchorMin + (anchorMax - anchorMin) * m_Pivot;
        m_Rect = {-m_Pivot * size, (Vec2(1.0f) - m_Pivot) * size};
    }
    // Stamped last, since the re-parenting check above or the parent's own Sync may have raised
    // the counter meanwhile.
    m_CacheGeneration = g_LayoutGeneration;
}

void RectTransform::Settle() const {
    Sync();
    // The recorded reference stays as it is even when m_Reference has moved on; Relayout needs
    // that difference to shift the object.
    if (m_LaidOut && m_LaidOutParent == m_CacheParent) return;
    // New, or under a new parent: the local position as it stands is the truth.
    m_LaidOut = true;
    m_LaidOutParent = m_CacheParent;
    m_LaidOutReference = m_Reference;
}

Vec2 RectTransform::anchoredPosition() const {
    Settle();
    // Measured against the recorded reference, so a parent resize that is not laid out yet leaves
    // the result unchanged.
    return Vec2(sceneObject().localPosition()) - m_LaidOutReference;
}

void RectTransform::setAnchoredPosition(const Vec2& v) {
    Sync();
    m_LaidOut = true;
    m_LaidOutParent = m_CacheParent;
    m_LaidOutReference = m_Reference;
    SceneObject& o = sceneObject();
    const Vec3& local = o.localPosition();
    o.setLocalPosition({m_Reference.x + v.x, m_Reference.y + v.y, local.z});
}

void RectTransform::OnCreate() {
    Settle();
}

bool RectTransform::NeedsSettling() const {
    return !m_LaidOut || ParentId(sceneObject()) != m_LaidOutParent;
}

void RectTransform::BeginSizeChange() {
    // Positions that were never laid out count as laid out under the sizes before the change.
    Settle();
    ForEachDependent([](RectTransform& rt) { rt.Settle(); });
}

void RectTransform::EndSizeChange() {
    // Must precede the relayout, or Sync would return the old cached reference there.
    InvalidateLayout();
    ForEachDependent([](RectTransform& rt) { rt.Relayout(); });
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    if (min == m_AnchorMin && max == m_AnchorMax) return;
    BeginSizeChange();
    const Vec2 anchored = anchoredPosition();
    m_AnchorMin = min;
    m_AnchorMax = max;
    EndSizeChange();
    // With a parent from -100 to 100, moving both x anchors from 0.5 to 1 takes an anchored x of
    // 10 from local 10 to 110.
    setAnchoredPosition(anchored);
}

void RectTransform::setPivot(const Vec2& v) {
    if (v == m_Pivot) return;
    BeginSizeChange();
    const Vec2 anchored = anchoredPosition();
    m_Pivot = v;
    EndSizeChange();
    setAnchoredPosition(anchored);
}

void RectTransform::setSizeDelta(const Vec2& v) {
    if (v == m_SizeDelta) return;
    BeginSizeChange();
    m_SizeDelta = v;
    EndSizeChange();
}

void RectTransform::setSize(const Vec2& size) {
    // What the anchors alone contribute: 180 wide with a delta of -20 gives 200, so asking for 150
    // sets the delta to -50.
    const Vec2 anchoredSize = rect().size() - m_SizeDelta;
    setSizeDelta(size - anchoredSize);
}

RectTransform::Rect RectTransform::rect() const {
    Sync();
    return m_Rect;
}

RectTransform::Rect RectTransform::parentRect() const {
    return RectOfParent(sceneObject().parent());
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const SceneObject& o = sceneObject();
    return {o.TransformPoint({r.min.x, r.min.y, 0.0f}), o.TransformPoint({r.min.x, r.max.y, 0.0f}),
            o.TransformPoint({r.max.x, r.max.y, 0.0f}), o.TransformPoint({r.max.x, r.min.y, 0.0f})};
}

Canvas* RectTransform::canvas() const {
    return sceneObject().GetComponentInParent<Canvas>();
}

bool RectTransform::RayToLocalPoint(const Ray& ray, Vec2& local) const {
    const Mat4& toWorld = sceneObject().localToWorld();
    const Vec3 axisX(toWorld[0]);
    const Vec3 axisY(toWorld[1]);
    const Vec3 normal = glm::cross(axisX, axisY);
    // The world area of one local unit square; dividing by it below makes the normal unit length.
    const float area = glm::length(normal);
    if (area < 1e-12f) return false;  // scaled flat: nothing to hit
    const float along = glm::dot(ray.direction, normal) / area;
    if (std::abs(along) < 1e-6f) return false;
    const Vec3 origin(toWorld[3]);
    const float t = glm::dot(origin - ray.origin, normal) / area / along;
    const Vec4 p = glm::inverse(toWorld) * Vec4(ray.GetPoint(t), 1.0f);
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(const Vec2& screen, Vec2& local) const {
    const Canvas* c = canvas();
    return c && RayToLocalPoint(c->ScreenPointToRay(screen), local);
}

void RectTransform::Relayout() {
    Sync();
    if (!m_LaidOut || m_LaidOutParent != m_CacheParent) {
        Settle();
        return;
    }
    if (m_Reference == m_LaidOutReference) return;
    SceneObject& o = sceneObject();
    const Vec3& local = o.localPosition();
    // If the reference moves from 100 to 150, local x 110 gives anchored 10 and becomes 160. This
    // has to be read before the record is overwritten.
    const Vec2 anchored = Vec2(local) - m_LaidOutReference;
    m_LaidOutReference = m_Reference;
    o.setLocalPosition({m_Reference.x + anchored.x, m_Reference.y + anchored.y, local.z});
}

namespace {
void VisitBelow(SceneObject& o, void (*visit)(RectTransform&)) {
    for (int i = 0; i < o.childCount(); ++i) {
        SceneObject& child = *o.GetChild(i);
        // A nested canvas lays out on its own; below an object without a rectangle nothing depends on ours.
        if (child.GetComponent<Canvas>()) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        visit(*rt);
        VisitBelow(child, visit);
    }
}
}  // namespace

void RectTransform::ForEachDependent(void (*visit)(RectTransform&)) {
    VisitBelow(sceneObject(), visit);
}

}  // namespace ym
