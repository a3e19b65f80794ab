/*
 * Turns meshes into GPU vertex arrays on first request and hands back the same buffers until the
 * mesh object dies. Get looks an entry up by the mesh's address and uses the weak reference kept
 * in it to tell a living mesh from a dead one whose address was used again; a miss goes through
 * Release and then Upload. Upload derives what normals are missing, packs 40 bytes per vertex and
 * sets indexCount last, so a count above 0 means complete buffers. Freeing buffers calls GL, so
 * the context must be current then, in the destructor too.
 */
#include "platform/sdl/GlMeshCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "platform/render/MeshCalculator.h"
#include "platform/render/MeshSlots.h"
#include "platform/sdl/GlErrors.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/InstanceStream.h"
#include "platform/services/Log.h"

namespace ym {

namespace {

struct Vertex {
    float position[3];
    float normal[3];
    float outlineNormal[3];
    uint8_t color[4];
};
// Three vectors of 12 bytes and 4 bytes of colour, with no padding: the stride and offsets given
// to GL in Upload rest on this layout.
static_assert(sizeof(Vertex) == 40);

uint8_t Channel(float v) {
    // Clamping comes first because converting a float outside the byte's range is undefined.
    // Adding a half rounds to nearest: 0.5 becomes 127.5, then 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    Clear();
}

void GlMeshCache::Release(GlMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    // With the names at 0 a second Release deletes nothing, and callers skip a mesh whose
    // indexCount is 0.
    mesh.vao = mesh.vbo = mesh.ibo = 0;
    mesh.indexCount = 0;
}

void GlMeshCache::Clear() {
    for (auto& [key, mesh] : m_Meshes) Release(mesh);
    m_Meshes.clear();
}

void GlMeshCache::Sweep() {
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = m_Meshes.erase(it);
        } else {
            ++it;
        }
    }
}

const GlMesh& GlMeshCache::Get(const MeshRef& mesh) {
    auto it = m_Meshes.find(mesh.get());
    // An expired entry under this address belonged to a mesh that has gone; this one is new.
    if (it != m_Meshes.end() && !it->second.source.expired()) return it->second;
    if (it == m_Meshes.end()) it = m_Meshes.emplace(mesh.get(), GlMesh{}).first;
    GlMesh& entry = it->second;
    // A new entry has nothing to free; one left by a dead mesh still holds its buffers, which
    // would leak once Upload wrote new names over them.
    Release(entry);
    entry.source = mesh;
    // The entry stays even if the upload fails, with indexCount 0, so a bad mesh is not tried and
    // logged again on each Get while it lives.
    Upload(*mesh, entry);
    return entry;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& out) {
    // Counted before the checks, so meshes that are refused count as well.
    ++m_Uploads;
    const std::size_t count = mesh.vertices.size();
    if (!MeshSlots::Drawable(mesh)) {
        if (!MeshSlots::IndicesInRange(mesh))
            Log::Error("renderer: mesh \"" + mesh.name + "\" has indices beyond its " +
                       std::to_string(count) + " vertices; it is not drawn");
        return;
    }

    // What the mesh leaves out is derived here, once.
    std::vector<Vec3> derivedNormals;
    const std::vector<Vec3>& normals = MeshSlots::Normals(mesh, derivedNormals);
    std::vector<Vec3> derivedOutline;
    const std::vector<Vec3>* outline = &mesh.uv1;
    if (mesh.uv1.size() != count) {
        // The same address means the mesh's own normals are in use and it can be averaged as it
        // stands. Otherwise a temporary mesh carries the derived normals.
        if (&normals == &mesh.normals) {
            derivedOutline = MeshCalculator::AveragedNormals(mesh);
        } else {
            Mesh withNormals;
            withNormals.vertices = mesh.vertices;
            withNormals.normals = normals;
            derivedOutline = MeshCalculator::AveragedNormals(withNormals);
        }
        outline = &derivedOutline;
    }

    m_Scratch.resize(count * sizeof(Vertex));
    auto* vertices = reinterpret_cast<Vertex*>(m_Scratch.data());
    for (std::size_t i = 0; i < count; ++i) {
        Vertex& v = vertices[i];
        std::memcpy(v.position, &mesh.vertices[i], sizeof(v.position));
        std::memcpy(v.normal, &normals[i], sizeof(v.normal));
        std::memcpy(v.outlineNormal, &(*outline)[i], sizeof(v.outlineNormal));
        // Vertices past the end of the colour list are white.
        const Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f);
        v.color[0] = Channel(c.x);
        v.color[1] = Channel(c.y);
        v.color[2] = Channel(c.z);
        v.color[3] = Channel(c.w);
    }

    Vec3 min, max;
    MeshCalculator::Bounds(mesh, min, max);
    out.boundsCenter = (min + max) * 0.5f;
    // Half the box's diagonal: a box of 2 by 2 by 1 has a diagonal of 3 and gets radius 1.5.
    out.boundsRadius = glm::length(max - min) * 0.5f;
    out.boundsMin = min;
    out.boundsMax = max;

    // An older error flag would be taken below for a failure of this upload, and the mesh would be
    // released.
    ClearGlErrors();
    glGenVertexArrays(1, &out.vao);
    glGenBuffers(1, &out.vbo);
    glGenBuffers(1, &out.ibo);
    glBindVertexArray(out.vao);
    glBindBuffer(GL_ARRAY_BUFFER, out.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scratch.size()), m_Scratch.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(shaders::kNormal);
    glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(shaders::kOutlineNormal);
    glVertexAttribPointer(shaders::kOutlineNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, outlineNormal)));
    glEnableVertexAttribArray(shaders::kColor);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    InstanceStream::EnableAttributes();

    // The index buffer's binding belongs to the bound vertex array, so a draw later needs the
    // vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.ibo);
    // Small meshes (all of the yard's) take half the index memory.
    if (count <= 0xFFFF) {
        // GL has copied the vertices by now, so the scratch memory can be used again for the
        // indices.
        m_Scratch.resize(mesh.indices.size() * sizeof(uint16_t));
        auto* indices = reinterpret_cast<uint16_t*>(m_Scratch.data());
        for (std::size_t i = 0; i < mesh.indices.size(); ++i)
            indices[i] = static_cast<uint16_t>(mesh.indices[i]);
        out.indexType = GL_UNSIGNED_SHORT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scratch.size()), m_Scratch.data(),
                     GL_STATIC_DRAW);
    } else {
        out.indexType = GL_UNSIGNED_INT;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
    // The buffers may not fit in the GPU's memory: said once, and the mesh is not drawn.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error("renderer: mesh \"" + mesh.name + "\" could not be uploaded (GL error " +
                   std::to_string(error) + "); it is not drawn");
        Release(out);
        return;
    }
    out.indexCount = static_cast<uint32_t>(mesh.indices.size());
}

}  // namespace ym
