/*
 * Keeps UI layout current, finds the graphic under a press and lists what to draw. A press goes
 * through Raycast, which updates the layout, sorts the canvases and walks each from the top down;
 * the draw list walks the same hierarchy in the opposite order, so what is drawn last is hit
 * first. The two walks must keep mirroring each other. The member vectors are scratch space that
 * is refilled on use.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ym {

namespace {

// Looks at one component slot, so callers can loop over several components of a type on one
// object. The cast also accepts derived types, such as an Image when asked for a Graphic.
template <class T>
T* EnabledComponent(const SceneObject& o, std::size_t i) {
    T* c = dynamic_cast<T*>(o.GetComponentAt(i));
    return c && c->enabled() ? c : nullptr;
}

bool LetsRaycastsThrough(const SceneObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (const auto* group = EnabledComponent<CanvasGroup>(o, i); group && !group->blocksRaycasts())
            return true;
    return false;
}

// Climbs to the root without stopping at canvases, so a group above an outer canvas also blocks a
// button in a nested one.
bool InteractionAllowed(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        for (std::size_t i = 0; i < p->componentCount(); ++i)
            if (const auto* group = EnabledComponent<CanvasGroup>(*p, i); group && !group->interactable())
                return false;
    return true;
}

bool Hits(const Graphic& g, const Ray& ray) {
    const RectTransform* rt = g.sceneObject().GetComponent<RectTransform>();
    Vec2 local;
    return rt && rt->RayToLocalPoint(ray, local) && rt->rect().Contains(local);
}

// Topmost first: later children before earlier ones, children before their parent.
Graphic* RaycastBelow(const SceneObject& o, const Ray& ray, bool isRoot) {
    if (!o.activeInHierarchy() || o.isDestroying()) return nullptr;
    // A nested canvas is walked as a root of its own in its sorted place; entering it here would
    // test it twice.
    if (!isRoot && o.GetComponent<Canvas>()) return nullptr;
    if (LetsRaycastsThrough(o)) return nullptr;
    for (int i = o.childCount() - 1; i >= 0; --i)
        if (Graphic* g = RaycastBelow(*o.GetChild(i), ray, false)) return g;
    // Last component first, as later ones are drawn on top. The decrement inside the test lets the
    // unsigned index stop at 0 without wrapping.
    for (std::size_t i = o.componentCount(); i-- > 0;) {
        auto* g = EnabledComponent<Graphic>(o, i);
        if (g && g->raycastTarget() && !g->isDestroying() && Hits(*g, ray)) return g;
    }
    return nullptr;
}

// The opacity is passed by value, so a group affects its own object and everything below but no
// sibling: a 0.5 group inside another 0.5 group draws at 0.25. An object without a RectTransform
// adds no item, yet its children are still visited.
void CollectBelow(const SceneObject& o, float alpha, bool isRoot, std::vector<UISystem::DrawItem>& out) {
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    if (!isRoot && o.GetComponent<Canvas>()) return;
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (const auto* group = EnabledComponent<CanvasGroup>(o, i)) alpha *= group->alpha();
    const RectTransform* rt = o.GetComponent<RectTransform>();
    for (std::size_t i = 0; rt && i < o.componentCount(); ++i) {
        const auto* g = EnabledComponent<Graphic>(o, i);
        if (!g || g->isDestroying()) continue;
        UISystem::DrawItem item;
        item.graphic = g;
        item.image = dynamic_cast<const Image*>(g);
        item.text = dynamic_cast<const Text*>(g);
        item.localToWorld = o.localToWorld();
        item.rect = rt->rect();
        item.alpha = alpha;
        out.push_back(item);
    }
    for (int i = 0; i < o.childCount(); ++i) CollectBelow(*o.GetChild(i), alpha, false, out);
}

}  // namespace

bool UISystem::HandlePress(const Vec2& screenPosition) {
    Graphic* hit = Raycast(screenPosition);
    if (!hit) return false;
    Button* button = hit->sceneObject().GetComponentInParent<Button>();
    if (button && button->enabled() && button->interactable() && InteractionAllowed(button->sceneObject()))
        button->Click();
    // The press is consumed even when there is no button or the button may not be clicked.
    return true;
}

Graphic* UISystem::Raycast(const Vec2& screenPosition) {
    // Has to come before the canvases are collected, because UpdateLayout uses and empties
    // m_Canvases too.
    UpdateLayout();
    CollectCanvases(m_Canvases);
    for (auto it = m_Canvases.rbegin(); it != m_Canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        if (Graphic* g = RaycastBelow(canvas.sceneObject(), canvas.ScreenPointToRay(screenPosition), true))
            return g;
    }
    return nullptr;
}

void UISystem::UpdateLayout() {
    const ScreenState& screen = Engine::Current().screen();
    if (screen.width != m_ScreenWidth || screen.height != m_ScreenHeight) {
        m_ScreenWidth = screen.width;
        m_ScreenHeight = screen.height;
        RectTransform::InvalidateLayout();
    }

    // Canvas objects first: their own rectangles follow the screen before the pass below.
    m_Canvases.clear();
    FindAll(m_Canvases, true);
    for (Canvas* canvas : m_Canvases) {
        // The setter returns early for an equal size, so an unchanged canvas does not start a new
        // generation.
        if (RectTransform* rt = canvas->sceneObject().GetComponent<RectTransform>())
            rt->setSizeDelta(canvas->size());
        canvas->UpdatePlacement();
    }
    m_Canvases.clear();

    m_Rects.clear();
    FindAll(m_Rects, true);
    // The generation reveals size changes; the loop below finds re-parented objects that no Sync
    // has noticed yet, and stops at the first.
    bool changed = RectTransform::layoutGeneration() != m_LaidOutGeneration;
    for (std::size_t i = 0; !changed && i < m_Rects.size(); ++i) changed = m_Rects[i]->NeedsSettling();
    if (changed) {
        // First let every rectangle notice a new parent (which starts a new generation), then move
        // children under the final sizes.
        for (RectTransform* rt : m_Rects) rt->Sync();
        for (RectTransform* rt : m_Rects) rt->Relayout();
        // Read after both passes, since Sync may raise the counter; an earlier value would make
        // the next call repeat the work.
        m_LaidOutGeneration = RectTransform::layoutGeneration();
    }
    m_Rects.clear();
}

void UISystem::CollectCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    FindAll(out);
    std::erase_if(out, [](const Canvas* c) { return !c->enabled() || c->isDestroying(); });
    // The serial settles ties, which std::sort would otherwise leave in no fixed order: (order 0,
    // serial 7), (0, 3), (5, 1) becomes serials 3, 7, 1.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->creationSerial() < b->creationSerial();
    });
}

void UISystem::CollectDrawList(const Canvas& canvas, std::vector<DrawItem>& out) const {
    CollectBelow(canvas.sceneObject(), 1.0f, true, out);
}

}  // namespace ym
