#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ym {

class MeshRenderer;

// The renderers marked static (track, ground, trees), merged into a few meshes in world space, one
// for each material, layer and shadow setting: a handful of draws for what would be a hundred. The
// merge is made again only when what those renderers show changes (one moves, turns on or off,
// goes, takes another mesh or material); the materials' colours are read at every draw, so a colour
// clip on a static renderer needs no new merge.
class StaticBatch {
public:
    // Renderers with more material slots than this are drawn on their own.
    static constexpr std::size_t kMaxSlots = 4;

    struct Group {
        std::vector<MaterialRef> materials;  // the group's one material, as a renderer holds its slots
        MeshRef mesh;                        // world space
        int layer = 0;
        int lightMask = 0;
        bool castShadows = true;
        bool receiveShadows = true;
        Vec3 boundsMin{0.0f};
        Vec3 boundsMax{0.0f};
    };

    // Whether a static renderer can be merged: opaque materials in at most kMaxSlots slots, and not
    // on the outline layer (an outline is drawn round one object, never round a merge).
    static bool Accepts(const MeshRenderer& renderer, int layer);

    // The frame's static renderers, between Begin and End. `mesh` is the renderer's own (it must
    // outlive End); `model` the object's local-to-world matrix, `lightMask` the lights it takes.
    void Begin();
    void Add(const MeshRenderer& renderer, const MeshRef& mesh, const Mat4& model, int layer, int lightMask);
    // Merges again when the renderers differ from those of the last merge; true when it did.
    bool End();

    // Tallest first, so that what stands on the ground is drawn before the ground it hides.
    const std::vector<Group>& groups() const { return m_Groups; }
    // Counts the merges, so that what is kept of them (the static shadows) knows when to follow.
    uint64_t version() const { return m_Version; }
    // Forgets every merge.
    void Clear();

private:
    struct Member {
        const MeshRenderer* renderer = nullptr;
        const Mesh* mesh = nullptr;
        Mat4 model{1.0f};
        std::array<const Material*, kMaxSlots> materials{};
        int layer = 0;
        int lightMask = 0;
        bool castShadows = true;
        bool receiveShadows = true;
        bool operator==(const Member&) const = default;
    };

    void Merge();

    std::vector<Member> m_Pending;
    std::vector<const MeshRef*> m_PendingMeshes;  // beside m_Pending, for the merge
    std::vector<Member> m_Merged;
    // What the merged members showed, held so that no address among them is reused while compared.
    std::vector<MeshRef> m_HeldMeshes;
    std::vector<MaterialRef> m_HeldMaterials;
    std::vector<Group> m_Groups;
    uint64_t m_Version = 0;
};

}  // namespace ym
