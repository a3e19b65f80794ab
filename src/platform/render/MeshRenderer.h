#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace ym {

// Draws the object's MeshFilter mesh with a material per slot. The shared materials may be shared
// with other renderers; material() gives this renderer its own copy of slot 0 on first use (so that
// changing its colour changes only this renderer) and keeps returning that copy.
class MeshRenderer : public Component {
public:
    const std::vector<MaterialRef>& sharedMaterials() const { return m_Materials; }
    void setSharedMaterials(std::vector<MaterialRef> materials) {
        m_Materials = std::move(materials);
        m_OwnInstance.reset();
    }
    MaterialRef sharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials.front(); }
    void setSharedMaterial(MaterialRef m) {
        if (m_Materials.empty()) m_Materials.resize(1);
        m_Materials.front() = std::move(m);
        m_OwnInstance.reset();
    }

    // This renderer's own instance of slot 0.
    MaterialRef material() {
        if (m_Materials.empty()) m_Materials.push_back(std::make_shared<Material>());
        if (!m_OwnInstance || m_Materials.front() != m_OwnInstance) {
            m_OwnInstance = m_Materials.front()->Clone();
            m_Materials.front() = m_OwnInstance;
        }
        return m_OwnInstance;
    }

    bool castShadows() const { return m_CastShadows; }
    void setCastShadows(bool c) { m_CastShadows = c; }
    bool receiveShadows() const { return m_ReceiveShadows; }
    void setReceiveShadows(bool r) { m_ReceiveShadows = r; }
    // A promise that the object seldom changes (track, ground, trees): the renderer merges such
    // renderers into a few meshes and keeps their shadows, and makes them again whenever one does
    // change after all (moves, shows, hides, takes other materials). Colours may change freely.
    bool isStatic() const { return m_Static; }
    void setStatic(bool s) { m_Static = s; }

private:
    std::vector<MaterialRef> m_Materials;
    MaterialRef m_OwnInstance;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_Static = false;
};

}  // namespace ym
