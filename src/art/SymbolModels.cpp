/*
 * Makes one small flat mesh per colour, lying in the xz plane around the origin, with a different
 * outline for each. Symbol chooses the shape and appends it to a new mesh, in one piece or
 * several. Filled pieces go through AddFlatShape, which joins each outline edge to the origin,
 * while the ring writes its own quads because such a fan would fill its hole.
 */
#include "art/SymbolModels.h"

#include <cmath>
#include <memory>

#include "art/MeshBuilder.h"

namespace ym {

void SymbolModels::AddFlatShape(Mesh& mesh, const std::vector<Vec2>& outline, float y) {
    // Indices count from the vertices already present, so several pieces can share one mesh, as
    // the plus and the star do.
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({0.0f, y, 0.0f});
    mesh.normals.push_back({0, 1, 0});
    mesh.uv0.push_back({0.5f, 0.5f});
    for (const Vec2& p : outline) {
        mesh.vertices.push_back({p.x, y, p.y});
        mesh.normals.push_back({0, 1, 0});
        mesh.uv0.push_back({p.x + 0.5f, p.y + 0.5f});
    }
    const auto n = static_cast<uint32_t>(outline.size());
    // For an outline running from +x towards +z, putting the next point before the current one
    // makes the triangle's right-handed normal +y, like the stored normals. The modulo closes the
    // fan: with n = 4, i = 3 gives base, base + 1, base + 4.
    for (uint32_t i = 0; i < n; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + 1 + (i + 1) % n);
        mesh.indices.push_back(base + 1 + i);
    }
}

std::vector<Vec2> SymbolModels::RegularPolygon(int sides, float radius, float turn) {
    return MeshBuilder::Circle(sides, radius, turn);
}

MeshRef SymbolModels::Symbol(ElementColor color) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Symbol";
    constexpr float r = 0.25f;
    constexpr float y = 0.0f;
    constexpr float kUp = 1.5707963f;
    switch (color) {
        case ElementColor::Blue:
            AddFlatShape(*mesh, RegularPolygon(20, r), y);
            break;
        case ElementColor::Brown:
            AddFlatShape(*mesh, RegularPolygon(4, r * 1.2f, 0.7853982f), y);
            break;
        // Cyan and green are the same triangle turned half a circle apart, so only the direction
        // tells them from each other.
        case ElementColor::Cyan:
            AddFlatShape(*mesh, RegularPolygon(3, r * 1.15f, -kUp), y);
            break;
        case ElementColor::Green:
            AddFlatShape(*mesh, RegularPolygon(3, r * 1.15f, kUp), y);
            break;
        case ElementColor::Red:
            AddFlatShape(*mesh, RegularPolygon(4, r * 1.15f), y);
            break;
        case ElementColor::Yellow:
            AddFlatShape(*mesh, RegularPolygon(6, r * 1.05f), y);
            break;
        case ElementColor::Pink: {
            const float w = r * 0.36f;
            AddFlatShape(*mesh, {{-w, -r}, {w, -r}, {w, r}, {-w, r}}, y);
            // The second bar lies 0.002 higher, so the two don't fight for the same depth where
            // they cross.
            AddFlatShape(*mesh, {{-r, -w}, {r, -w}, {r, w}, {-r, w}}, y + 0.002f);
            break;
        }
        case ElementColor::Purple: {
            std::vector<Vec2> star;
            for (int i = 0; i < 10; ++i) {
                const float a = kUp + kTau * static_cast<float>(i) / 10.0f;
                // Even points are the tips at 0.3, odd ones the notches at 0.125.
                const float rr = i % 2 == 0 ? r * 1.2f : r * 0.5f;
                star.push_back({rr * std::cos(a), rr * std::sin(a)});
            }
            // Star outlines are not convex: fan each point from the centre.
            for (int i = 0; i < 10; i += 2)
                AddFlatShape(*mesh,
                             {star[static_cast<std::size_t>((i + 9) % 10)], star[static_cast<std::size_t>(i)],
                              star[static_cast<std::size_t>((i + 1) % 10)]},
                             y);
            // The pentagon fills the middle; its extra turn of a tenth of a circle puts its
            // corners on the notches.
            AddFlatShape(*mesh, RegularPolygon(5, r * 0.5f, kUp + 0.6283185f), y);
            break;
        }
        case ElementColor::Turquoise: {
            // A ring: a band of quads between two circles.
            const auto outer = RegularPolygon(20, r);
            const auto inner = RegularPolygon(20, r * 0.55f);
            for (std::size_t i = 0; i < outer.size(); ++i) {
                const std::size_t j = (i + 1) % outer.size();
                const auto base = static_cast<uint32_t>(mesh->vertices.size());
                for (const Vec2& p : {outer[i], outer[j], inner[j], inner[i]}) {
                    mesh->vertices.push_back({p.x, y, p.y});
                    mesh->normals.push_back({0, 1, 0});
                    mesh->uv0.push_back({p.x + 0.5f, p.y + 0.5f});
                }
                // Same winding as in AddFlatShape, so the ring faces up too.
                for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->indices.push_back(base + k);
            }
            break;
        }
    }
    return mesh;
}

}  // namespace ym
