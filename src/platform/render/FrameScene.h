#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/ui/UISystem.h"

namespace ym {

class Camera;
class Canvas;
class Light;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class Text;

// What a frame shows, gathered from the scene once per frame at the render step: the picture check
// fingerprints it and the renderer draws it, so both see the same things and the scene is searched
// once. Each list holds what either of them needs; what only the renderer leaves out (a renderer
// without materials or mesh, an empty label, lights past the shader's count) it skips itself, since
// the picture must still change when that does. Every list holds only components on objects active
// in the hierarchy. Allocates nothing once its lists have grown.
class FrameScene {
public:
    // A mesh renderer and the filter on its object (nullptr when it has none).
    struct Model {
        const MeshRenderer* renderer = nullptr;
        const MeshFilter* filter = nullptr;
    };

    // Searches the current engine's loaded scenes, replacing what was gathered before.
    void Gather(const UISystem& ui);

    // Enabled cameras not being destroyed, by depth, then the earlier-made first.
    const std::vector<Camera*>& cameras() const { return m_Cameras; }
    // Enabled lights not being destroyed, in creation order.
    const std::vector<Light*>& lights() const { return m_Lights; }
    // Enabled mesh renderers not being destroyed, in creation order.
    const std::vector<Model>& models() const { return m_Models; }
    // Enabled particle systems that have particles, in creation order.
    const std::vector<ParticleSystem*>& particleSystems() const { return m_ParticleSystems; }
    // World labels: enabled texts not being destroyed that are under no canvas, in creation order.
    const std::vector<Text*>& labels() const { return m_Labels; }
    // The canvases in drawing order, bottom first (UISystem::CollectCanvases).
    const std::vector<Canvas*>& canvases() const { return m_Canvases; }
    // The graphics of canvases()[i] in drawing order (UISystem::CollectDrawList).
    std::span<const UISystem::DrawItem> drawList(std::size_t canvas) const;

private:
    std::vector<Camera*> m_Cameras;
    std::vector<Light*> m_Lights;
    std::vector<MeshRenderer*> m_Renderers;
    std::vector<Model> m_Models;
    std::vector<ParticleSystem*> m_ParticleSystems;
    std::vector<Text*> m_Labels;
    std::vector<Canvas*> m_Canvases;
    // Every canvas's draw list, one after the other; canvas i's starts at m_DrawListStart[i].
    std::vector<UISystem::DrawItem> m_DrawItems;
    std::vector<std::size_t> m_DrawListStart;
};

}  // namespace ym
