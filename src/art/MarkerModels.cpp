/*
 * Makes the flat frames that mark places and the solid arrow of the tutorial. Frame and
 * EmptyMarker lay a translucent fill and an opaque band at one height; the fill stops where the
 * band begins, so they don't overlap. Pointer builds the same arrow twice, in white and in orange,
 * and turns both upright.
 */
#include "art/MarkerModels.h"

#include <algorithm>
#include <vector>

#include "art/MeshBuilder.h"

namespace ym {

MeshRef MarkerModels::Frame(const char* name, const Vec2& size, float radius, float band, float y,
                            float fillAlpha, bool dashed) {
    MeshBuilder b(name);
    const std::vector<Vec2> outer = RoundedRect(size, radius, 4);
    // The band joins outer[i] to inner[i], so both outlines need the same number of points in the
    // same order. The radius is held at 0.02 or more: radius 0.1 with band 0.09 would leave only
    // 0.01.
    const std::vector<Vec2> inner = RoundedRect(size - Vec2(band * 2.0f), std::max(0.02f, radius - band), 4);
    b.setColor(Vec4(1.0f, 1.0f, 1.0f, fillAlpha));
    b.Flat(inner, y);
    b.setColor(Vec4(1.0f));
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const std::size_t j = (i + 1) % outer.size();
        // Two edges drawn, two left out: 0 and 1 show, 2 and 3 don't. Dashes count edges, whatever
        // their length.
        if (dashed && (i / 2) % 2 == 1) continue;
        b.Quad({outer[i].x, y, outer[i].y}, {outer[j].x, y, outer[j].y}, {inner[j].x, y, inner[j].y},
               {inner[i].x, y, inner[i].y}, {0.0f, 1.0f, 0.0f});
    }
    return b.Build();
}

MeshRef MarkerModels::Pointer() {
    MeshBuilder b("Pointer");
    // Prisms are built upwards; turned a quarter about x, their top faces -z and their outline's
    // -z end points down.
    const Quat upright = glm::angleAxis(-kTau * 0.25f, Vec3(1.0f, 0.0f, 0.0f));
    const auto arrow = [&](float grow, float y0, float y1) {
        const float head = 0.62f + grow, neck = -0.05f + grow * 0.5f, shaft = 0.24f + grow;
        b.Prism({{0.0f, -0.72f - grow * 1.6f}, {head, neck}, {-head, neck}}, y0, y1);
        b.Box({0.0f, (y0 + y1) * 0.5f, 0.42f + grow * 0.2f}, {shaft * 2.0f, y1 - y0, 0.98f + grow * 2.4f});
    };
    b.setTransform(Vec3(0.0f), upright, Vec3(1.7f));
    b.setColor(Vec3(1.0f));
    // After the turn the orange front is at z = -0.12 and the white one at -0.06 (before scaling),
    // so the larger white arrow shows as a rim only.
    arrow(0.1f, -0.12f, 0.06f);
    b.setColor(Vec3(1.0f, 0.62f, 0.12f));
    arrow(0.0f, -0.1f, 0.12f);
    return b.Build();
}

MeshRef MarkerModels::EmptyMarker() {
    MeshBuilder b("Empty slot");
    const Vec2 size(1.04f, 1.62f);
    const float radius = 0.2f, band = 0.09f, y = 0.205f;
    std::vector<Vec3> outline;
    for (const Vec2& p : RoundedRect(size, radius, 4)) outline.push_back({p.x, y, p.y});
    // Repeating the first point lets the resampling cover the last side too.
    outline.push_back(outline.front());
    // A dashed outline needs points spaced evenly along its sides.
    const std::vector<Vec3> even = Resample(outline, 0.11f);
    b.setColor(Vec4(1.0f, 1.0f, 1.0f, 0.24f));
    b.Flat(RoundedRect(size - Vec2(band * 2.0f), radius - band, 4), y);
    b.setColor(Vec4(1.0f));
    // Points 0-1 make a dash, 1-2 a gap, 2-3 the next dash.
    for (std::size_t i = 0; i + 1 < even.size(); i += 2) {
        const Vec3 a = even[i], c = even[i + 1];
        const Vec3 d = glm::normalize(c - a);
        // The outline runs counter-clockwise seen from above: inwards is to its left.
        const Vec3 in = -glm::cross(Vec3(0, 1, 0), d) * band;
        b.Quad(a, c, c + in, a + in, {0.0f, 1.0f, 0.0f});
    }
    return b.Build();
}

}  // namespace ym
