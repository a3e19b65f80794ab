#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace ym {

// A mesh's buffers on the GPU: one interleaved vertex buffer (position, normal, outline normal,
// colour) and its indices, bound together in a vertex array.
struct GlMesh {
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ibo = 0;
    unsigned int indexType = 0;  // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
    uint32_t indexCount = 0;     // 0 for a mesh that cannot be drawn (see MeshSlots::Drawable)
    // A sphere around the vertices, in the mesh's own space, for culling, and their box.
    Vec3 boundsCenter{0.0f};
    float boundsRadius = 0.0f;
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    std::weak_ptr<const Mesh> source;
};

// Uploads each Mesh once and keeps its buffers while the mesh lives. Meshes are immutable and
// shared, so the Mesh object is the key; buffers of meshes nobody holds any more go at Sweep.
class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The buffers for `mesh`, uploading it the first time it is seen. Needs the GL context current.
    const GlMesh& Get(const MeshRef& mesh);
    // Frees the buffers of meshes that no longer exist.
    void Sweep();
    // Frees everything (the context must still be current).
    void Clear();

    std::size_t size() const { return m_Meshes.size(); }
    // Meshes uploaded since the cache was made.
    uint64_t uploads() const { return m_Uploads; }

private:
    void Upload(const Mesh& mesh, GlMesh& out);
    static void Release(GlMesh& mesh);

    std::unordered_map<const Mesh*, GlMesh> m_Meshes;
    std::vector<uint8_t> m_Scratch;
    uint64_t m_Uploads = 0;
};

}  // namespace ym
