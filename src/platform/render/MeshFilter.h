#pragma once

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace ym {

// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter : public Component {
public:
    const MeshRef& sharedMesh() const { return m_Mesh; }
    void setSharedMesh(MeshRef mesh) { m_Mesh = std::move(mesh); }

private:
    MeshRef m_Mesh;
};

}  // namespace ym
