#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/UISystem.h"

namespace ym {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Text;
struct ScreenState;

// Tells whether a frame would show anything other than the frame before: a fingerprint of all that
// the renderer draws (cameras, lights, every mesh renderer with its place and materials, particles,
// world labels and every canvas's graphics) compared with the last one. When it is the same, a host
// need present no new frame: a puzzle that stands still costs next to nothing. Allocates nothing
// once its lists have grown to the scene.
class PictureWatch {
public:
    // Takes this frame's fingerprint: true when it differs from the last one (or there was none).
    bool Update(const ScreenState& screen, const UISystem& ui);
    // The next Update says "changed" whatever it finds.
    void Invalidate() { m_Known = false; }

private:
    uint64_t Fingerprint(const ScreenState& screen, const UISystem& ui);

    uint64_t m_Last = 0;
    bool m_Known = false;
    std::vector<Camera*> m_Cameras;
    std::vector<Light*> m_Lights;
    std::vector<MeshRenderer*> m_Renderers;
    std::vector<ParticleSystem*> m_Systems;
    std::vector<Text*> m_Texts;
    std::vector<Canvas*> m_Canvases;
    std::vector<UISystem::DrawItem> m_Items;
};

}  // namespace ym
