/*
 * Bakes the frame's static renderers into world-space meshes, and bakes them again only when their
 * records differ from those of the last merge. The calls go Begin, Add for each renderer, then
 * End, which compares the records and runs Merge on a difference. Records hold plain addresses, so
 * Merge also keeps references to the meshes and group materials it used. Between merges the groups
 * and the version stay as they are.
 */
#include "platform/sdl/StaticBatch.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/Layers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshSlots.h"

namespace ym {

// An empty slot does not refuse a renderer, since Merge skips it. The slot limit matches
// Member::materials: a slot beyond it would escape the comparison in End.
bool StaticBatch::Accepts(const MeshRenderer& renderer, int layer) {
    const auto& materials = renderer.sharedMaterials();
    if (layer == Layers::kOutlines || materials.empty() || materials.size() > kMaxSlots) return false;
    return std::none_of(materials.begin(), materials.end(),
                        [](const MaterialRef& m) { return m && m->transparent(); });
}

void StaticBatch::Begin() {
    m_Pending.clear();
    m_PendingMeshes.clear();
}

// Only records; Merge later reads the materials through `renderer` and the mesh through the kept
// address of `mesh`. The order of calls counts: the same renderers added in another order compare
// as different.
void StaticBatch::Add(const MeshRenderer& renderer, const MeshRef& mesh, const Mat4& model, int layer,
                      int lightMask) {
    Member& member = m_Pending.emplace_back();
    member.renderer = &renderer;
    member.mesh = mesh.get();
    member.model = model;
    const auto& materials = renderer.sharedMaterials();
    // Slots past the renderer's last stay null, so losing a material also shows as a difference.
    for (std::size_t s = 0; s < materials.size() && s < kMaxSlots; ++s)
        member.materials[s] = materials[s].get();
    member.layer = layer;
    member.lightMask = lightMask;
    member.castShadows = renderer.castShadows();
    member.receiveShadows = renderer.receiveShadows();
    m_PendingMeshes.push_back(&mesh);
}

// Matrices compare exactly, so the smallest move merges again. When the last static renderer goes,
// the empty list differs too, and the merge leaves no groups.
bool StaticBatch::End() {
    if (m_Pending == m_Merged) return false;
    Merge();
    ++m_Version;
    return true;
}

// The version stays as it is: the next End that has renderers finds them different from the empty
// m_Merged, merges and counts it.
void StaticBatch::Clear() {
    m_Pending.clear();
    m_PendingMeshes.clear();
    m_Merged.clear();
    m_HeldMeshes.clear();
    m_HeldMaterials.clear();
    m_Groups.clear();
}

void StaticBatch::Merge() {
    m_Merged = m_Pending;
    m_HeldMeshes.clear();
    m_HeldMaterials.clear();
    m_Groups.clear();
    std::vector<std::shared_ptr<Mesh>> meshes;  // beside m_Groups while they are filled
    std::vector<int32_t> remap;
    for (std::size_t i = 0; i < m_Merged.size(); ++i) {
        const Member& member = m_Merged[i];
        const MeshRef& source = *m_PendingMeshes[i];
        // Held before the Drawable test, because a member left out of the merge still has its
        // mesh's address in m_Merged.
        m_HeldMeshes.push_back(source);
        const Mesh& mesh = *source;
        // Left out here as it would be on its own.
        if (!MeshSlots::Drawable(mesh)) continue;
        std::vector<Vec3> derived;
        const std::vector<Vec3>& normals = MeshSlots::Normals(mesh, derived);
        const glm::mat3 linear(member.model);
        // Keeps normals square to a surface under uneven scale: scaling x by 2 turns the normal
        // (1, 1, 0) into (0.5, 1, 0), not (2, 1, 0).
        const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
        // A mirrored object's triangles turn the other way round in world space.
        const bool mirrored = glm::determinant(linear) < 0.0f;
        const auto& materials = member.renderer->sharedMaterials();
        const std::size_t slots = MeshSlots::Count(mesh, materials.size());
        for (std::size_t s = 0; s < slots; ++s) {
            const MaterialRef& material = materials[s];
            if (!material) continue;
            const MeshSlots::Range range =
                MeshSlots::Slot(mesh, s, static_cast<uint32_t>(mesh.indices.size()));
            if (range.empty()) continue;

            // All five must agree: one material on a caster and on a non-caster makes two groups.
            auto same = [&](const Group& g) {
                return g.materials.front() == material && g.layer == member.layer &&
                       g.lightMask == member.lightMask && g.castShadows == member.castShadows &&
                       g.receiveShadows == member.receiveShadows;
            };
            auto it = std::find_if(m_Groups.begin(), m_Groups.end(), same);
            if (it == m_Groups.end()) {
                Group& group = m_Groups.emplace_back();
                group.materials = {material};
                group.layer = member.layer;
                group.lightMask = member.lightMask;
                group.castShadows = member.castShadows;
                group.receiveShadows = member.receiveShadows;
                // Inverted bounds, so that the first vertex sets both ends.
                group.boundsMin = Vec3(1e30f);
                group.boundsMax = Vec3(-1e30f);
                auto built = std::make_shared<Mesh>();
                built->name = "Static " + material->name();
                meshes.push_back(std::move(built));
                m_HeldMaterials.push_back(material);
                // Adding the group may have moved the vector's storage, so the iterator is taken
                // anew.
                it = m_Groups.end() - 1;
            }
            Group& group = *it;
            Mesh& out = *meshes[static_cast<std::size_t>(it - m_Groups.begin())];

            // Started afresh for each slot, whose vertices may go into another group's mesh;
            // within a slot a shared vertex is copied once.
            remap.assign(mesh.vertices.size(), -1);
            for (uint32_t k = range.first; k < range.first + range.count; k += 3) {
                uint32_t corners[3];
                for (int c = 0; c < 3; ++c) {
                    const uint32_t v = mesh.indices[k + static_cast<uint32_t>(c)];
                    if (remap[v] < 0) {
                        remap[v] = static_cast<int32_t>(out.vertices.size());
                        const Vec3 world(member.model * Vec4(mesh.vertices[v], 1.0f));
                        const Vec3 n = normalMatrix * normals[v];
                        const float length = glm::length(n);
                        out.vertices.push_back(world);
                        out.normals.push_back(length > 1e-12f ? n / length : Vec3(0.0f));
                        // A vertex without a colour gets white, which keeps colours and vertices
                        // the same length.
                        out.colors.push_back(v < mesh.colors.size() ? mesh.colors[v] : Vec4(1.0f));
                        group.boundsMin = glm::min(group.boundsMin, world);
                        group.boundsMax = glm::max(group.boundsMax, world);
                    }
                    corners[c] = static_cast<uint32_t>(remap[v]);
                }
                // Corners 0, 1, 2 become 0, 2, 1, which turns the front face outward again.
                if (mirrored) std::swap(corners[1], corners[2]);
                out.indices.insert(out.indices.end(), corners, corners + 3);
            }
        }
    }
    for (std::size_t g = 0; g < m_Groups.size(); ++g) {
        // Nothing merged is outlined: the outline normals need not be worked out.
        meshes[g]->uv1 = meshes[g]->normals;
        m_Groups[g].mesh = std::move(meshes[g]);
    }
    // Sorted only now that each group holds its mesh: before, the index alone tied the two
    // together. Groups of equal height keep the order they were first met in.
    std::stable_sort(m_Groups.begin(), m_Groups.end(),
                     [](const Group& a, const Group& b) { return a.boundsMax.y > b.boundsMax.y; });
}

}  // namespace ym
