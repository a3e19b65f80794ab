/*
 * Fills one list per kind of component by searching the loaded scenes and dropping what the frame
 * must not show, then has the UI system supply the canvases and their draw items. Gather refills
 * the lists, and the accessors only hand out what it left, so it has to run first. The lists hold
 * plain pointers and own none of the components, and a span from drawList is good only until the
 * next Gather.
 */
#include "platform/render/FrameScene.h"

#include <algorithm>

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace ym {

namespace {

// Enabled and staying: what a frame may show.
template <class T>
bool Gone(const T* component) {
    return !component->enabled() || component->isDestroying();
}

}  // namespace

void FrameScene::Gather(const UISystem& ui) {
    m_Cameras.clear();
    FindAll(m_Cameras);
    std::erase_if(m_Cameras, Gone<Camera>);
    // Later cameras draw over earlier ones.
    std::sort(m_Cameras.begin(), m_Cameras.end(), [](const Camera* a, const Camera* b) {
        // std::sort is not stable, so without the serial as tie-break cameras of equal depth could
        // change places.
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        return a->creationSerial() < b->creationSerial();
    });

    m_Lights.clear();
    FindAll(m_Lights);
    std::erase_if(m_Lights, Gone<Light>);

    m_Renderers.clear();
    FindAll(m_Renderers);
    m_Models.clear();
    for (const MeshRenderer* renderer : m_Renderers)
        if (!Gone(renderer)) m_Models.push_back({renderer, renderer->GetComponent<MeshFilter>()});

    // Systems being destroyed still show the particles they have.
    m_ParticleSystems.clear();
    FindAll(m_ParticleSystems);
    std::erase_if(m_ParticleSystems,
                  [](const ParticleSystem* s) { return !s->enabled() || s->particleCount() == 0; });

    // A text under a canvas is the canvas's to draw.
    m_Labels.clear();
    FindAll(m_Labels);
    std::erase_if(m_Labels,
                  [](const Text* t) { return Gone(t) || t->sceneObject().GetComponentInParent<Canvas>(); });

    ui.CollectCanvases(m_Canvases);
    m_DrawItems.clear();
    m_DrawListStart.clear();
    for (const Canvas* canvas : m_Canvases) {
        // Noted before the canvas adds its items: canvases with 3, 0 and 2 items get starts 0, 3
        // and 3.
        m_DrawListStart.push_back(m_DrawItems.size());
        ui.CollectDrawList(*canvas, m_DrawItems);
    }
}

std::span<const UISystem::DrawItem> FrameScene::drawList(std::size_t canvas) const {
    const std::size_t begin = m_DrawListStart[canvas];
    // The last canvas has no next start, so its items run to the end of the list.
    const std::size_t end =
        canvas + 1 < m_DrawListStart.size() ? m_DrawListStart[canvas + 1] : m_DrawItems.size();
    return {m_DrawItems.data() + begin, end - begin};
}

}  // namespace ym
