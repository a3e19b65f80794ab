/*
 * Models the rolling stock and what goes on it out of simple solids laid down in fixed
 * coordinates, with y up. Each mesh function fills its own builder, while the chain helpers add to
 * the builder they are handed: a path is measured, points are taken along it at an even pitch, and
 * a link is swept at each. Parts are sunk slightly into their neighbours or stand proud of them,
 * so moving one usually means moving those it touches.
 */
#include "art/RollingStockModels.h"

#include <cmath>
#include <vector>

#include "art/MeshBuilder.h"

namespace ym {

// Lays two half circles of four points each, 0.06 either side of the centre; the second runs on
// from where the first stops, and the closed tube joins them with straight sides. `along` and
// `across` must be unit length and perpendicular, or the link comes out stretched or skewed.
void RollingStockModels::AddChainLink(MeshBuilder& b, const Vec3& centre, const Vec3& along,
                                      const Vec3& across) {
    constexpr float kHalf = 0.06f, kRadius = 0.055f, kWire = 0.024f;
    std::vector<Vec3> loop;
    for (int end = 0; end < 2; ++end) {
        const float sign = end == 0 ? 1.0f : -1.0f;
        for (int i = 0; i <= 3; ++i) {
            const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 3.0f;
            loop.push_back(centre + along * (sign * (kHalf + kRadius * std::cos(a))) +
                           across * (sign * kRadius * std::sin(a)));
        }
    }
    b.Tube(loop, kWire, 4, true);
}

void RollingStockModels::AddChain(MeshBuilder& b, const std::vector<Vec3>& path, const Vec3& planeNormal) {
    // Less than a link's length, so neighbours overlap: the bends of the wire's centre line reach
    // about 0.108 from the middle, 0.215 end to end, against a pitch of 0.16.
    constexpr float kPitch = 0.16f;
    const float length = PathLength(path);
    // Rounds down, so the last link never passes the end of the path: a length of 2.38 gives 14,
    // and with the one at the start 15 links are drawn.
    const int links = static_cast<int>(length / kPitch);
    for (int i = 0; i <= links; ++i) {
        Vec3 p, d;
        PointAt(path, static_cast<float>(i) * kPitch, p, d);
        // Perpendicular to both the path and the plane normal, for the quarter turn between
        // neighbouring links. The path must not run along planeNormal, as the cross product would
        // then be zero and could not be normalised. A link is symmetric, so the sign does not
        // matter.
        const Vec3 outward = glm::normalize(glm::cross(d, planeNormal));
        AddChainLink(b, p, d, i % 2 == 0 ? planeNormal : outward);
    }
}

MeshRef RollingStockModels::RailcarBody() {
    MeshBuilder b("Railcar body");
    // Slot 0, the railcar's colour: the body with its ribs and doors, and the roof.
    b.setSlot(0);
    b.setColor(Vec3(0.9f));
    b.ChamferBox({0.0f, 0.71f, 0.0f}, {1.16f, 0.46f, 1.72f}, 0.06f);
    b.setColor(Vec3(0.74f));
    // The body's side is at x 0.58. Ribs span 0.57 to 0.61 and doors 0.57 to 0.60, so both are
    // rooted in the wall and the ribs stand out furthest.
    for (float z : {-0.66f, -0.33f, 0.33f, 0.66f})
        for (float s : {-1.0f, 1.0f}) b.Box({s * 0.59f, 0.71f, z}, {0.04f, 0.42f, 0.06f});
    b.setColor(Vec3(0.8f));
    for (float s : {-1.0f, 1.0f}) b.Box({s * 0.585f, 0.69f, 0.0f}, {0.03f, 0.36f, 0.46f});
    for (float s : {-1.0f, 1.0f}) b.Box({0.0f, 0.71f, s * 0.865f}, {0.9f, 0.3f, 0.02f});
    b.setColor(Vec3(1.0f));
    b.ChamferBox({0.0f, 0.965f, 0.0f}, {1.26f, 0.05f, 1.82f}, 0.08f, 0.025f);

    // Slot 1, the dark running gear.
    b.setSlot(1);
    b.setColor(Vec3(1.0f));
    b.Box({0.0f, 0.43f, 0.0f}, {1.02f, 0.1f, 1.8f});
    for (float e : {-1.0f, 1.0f}) {
        b.Box({0.0f, 0.43f, e * 0.92f}, {1.1f, 0.14f, 0.06f});
        b.Box({0.0f, 0.43f, e * 0.98f}, {0.14f, 0.08f, 0.08f});
        // The second point is the outer one at either end of the car, so Caps::End closes the face
        // that shows and leaves open the one against the beam.
        for (float s : {-1.0f, 1.0f})
            b.Cylinder({s * 0.36f, 0.43f, e * 0.95f}, {s * 0.36f, 0.43f, e * 1.01f}, 0.055f, 6,
                       MeshBuilder::Caps::End);
        const float z = e * 0.55f;
        for (float s : {-1.0f, 1.0f}) b.Box({s * 0.46f, 0.33f, z}, {0.05f, 0.1f, 0.64f});
        b.Box({0.0f, 0.36f, z}, {0.88f, 0.06f, 0.12f});
        b.setColor(Vec3(0.78f));
        for (float w : {-1.0f, 1.0f})
            for (float s : {-1.0f, 1.0f})
                b.Cylinder({s * 0.315f, 0.33f, z + w * 0.21f}, {s * 0.415f, 0.33f, z + w * 0.21f}, 0.15f, 7,
                           MeshBuilder::Caps::End);
        // Back to full brightness for the next pass; otherwise the second end's beam and frames
        // would take the wheels' 0.78.
        b.setColor(Vec3(1.0f));
    }
    return b.Build();
}

MeshRef RollingStockModels::QuestionMark() {
    MeshBuilder b("Question mark");
    constexpr float k = 1.5f;
    // The hook: an arc over the top and down into the stem, in the upright x-y plane.
    std::vector<Vec3> path;
    const Vec2 centre(0.0f, 0.25f);
    for (int i = 0; i <= 10; ++i) {
        // Sweeps clockwise from 155 to -90 degrees in steps of 24.5, ending straight below the
        // centre, in line with the stem.
        const float a = glm::radians(155.0f - 245.0f * static_cast<float>(i) / 10.0f);
        path.push_back(Vec3(centre.x + 0.16f * std::cos(a), centre.y + 0.16f * std::sin(a), 0.0f) * k);
    }
    path.push_back(Vec3(0.0f, 0.0f, 0.0f) * k);
    path.push_back(Vec3(0.0f, -0.07f, 0.0f) * k);
    MeshBuilder::SweepOptions options;
    options.caps = true;
    // The path stays in the x-y plane, so z is perpendicular to it all the way. The default up, y,
    // would run parallel to the stem and give the profile no clear direction there.
    options.up = Vec3(0.0f, 0.0f, 1.0f);
    const float w = 0.055f * k, t = 0.06f * k;
    b.Sweep({{-w, -t}, {w, -t}, {w, t}, {-w, t}}, path, options);
    b.Cylinder(Vec3(0.0f, -0.22f, -0.06f) * k, Vec3(0.0f, -0.22f, 0.06f) * k, 0.068f * k, 10);
    return b.Build();
}

MeshRef RollingStockModels::Chains() {
    MeshBuilder b("Chains");
    for (float z : {-0.48f, 0.48f}) {
        // Fitted round RailcarBody, whose roof reaches x 0.63 and y 0.99: the chain's line runs
        // 0.035 outside both. At z 0.48 it passes between the ribs at 0.33 and 0.66. Changing the
        // body's size means changing these points.
        std::vector<Vec3> path = {{-0.665f, 0.46f, z}, {-0.665f, 0.95f, z}, {-0.6f, 1.025f, z},
                                  {0.6f, 1.025f, z},   {0.665f, 0.95f, z},  {0.665f, 0.46f, z}};
        AddChain(b, path, {0.0f, 0.0f, 1.0f});
    }
    return b.Build();
}

MeshRef RollingStockModels::Locomotive() {
    MeshBuilder b("Locomotive");
    // Frame and running board.
    b.setColor(kDark);
    b.Box({0.0f, 0.44f, 0.0f}, {0.96f, 0.1f, 2.5f});
    b.setColor(kEngineGreen);
    b.ChamferBox({0.0f, 0.52f, 0.02f}, {1.22f, 0.06f, 2.52f}, 0.06f);
    // Driving wheels with red hubs and a brass coupling rod; small leading wheels.
    for (float s : {-1.0f, 1.0f}) {
        // The wheels' lowest point is y 0.39 - 0.21 = 0.18, the same as for the leading wheels
        // (0.31 - 0.13) and the railcar's (0.33 - 0.15), so they stand on one level.
        for (float z : {-0.78f, -0.3f, 0.18f}) {
            b.setColor(kDark);
            b.Cylinder({s * 0.31f, 0.39f, z}, {s * 0.43f, 0.39f, z}, 0.21f, 9, MeshBuilder::Caps::End);
            b.setColor(kEngineGreen);
            b.Cylinder({s * 0.43f, 0.39f, z}, {s * 0.45f, 0.39f, z}, 0.13f, 6, MeshBuilder::Caps::End);
        }
        b.setColor(kBrass);
        b.Box({s * 0.47f, 0.36f, -0.3f}, {0.03f, 0.045f, 1.04f});
        b.setColor(kDark);
        b.Cylinder({s * 0.31f, 0.31f, 0.82f}, {s * 0.41f, 0.31f, 0.82f}, 0.13f, 7, MeshBuilder::Caps::End);
    }
    // Boiler with brass bands, dark smokebox at the front.
    b.setColor(kEngineGreen);
    b.Cylinder({0.0f, 0.88f, -0.32f}, {0.0f, 0.88f, 1.0f}, 0.34f, 10, MeshBuilder::Caps::None);
    b.setColor(kBrass);
    // The bands need the boiler's side count to keep their facets in line. The middle of a band's
    // flat is only 0.352 * cos(18 degrees) = 0.335 from the axis, so boiler corners at 0.34 would
    // poke through if the two were turned differently.
    for (float z : {0.12f, 0.62f})
        b.Cylinder({0.0f, 0.88f, z}, {0.0f, 0.88f, z + 0.05f}, 0.352f, 10, MeshBuilder::Caps::None);
    b.setColor(kDark);
    b.Cylinder({0.0f, 0.88f, 1.0f}, {0.0f, 0.88f, 1.22f}, 0.36f, 10, MeshBuilder::Caps::End);
    b.setColor(kIron);
    b.Cylinder({0.0f, 0.88f, 1.22f}, {0.0f, 0.88f, 1.25f}, 0.25f, 10, MeshBuilder::Caps::End);
    // Headlamp, chimney and dome.
    b.setColor(kOffWhite);
    b.Box({0.0f, 1.3f, 1.12f}, {0.14f, 0.12f, 0.1f});
    b.setColor(Vec3(1.0f, 0.93f, 0.6f));
    b.Box({0.0f, 1.3f, 1.17f}, {0.09f, 0.07f, 0.02f});
    b.setColor(kDark);
    b.Frustum({0.0f, 1.12f, 0.86f}, {0.0f, 1.5f, 0.86f}, 0.1f, 0.15f, 10, MeshBuilder::Caps::None);
    // Closed at both ends and begun 0.02 below the chimney's top, so it covers the open end there.
    b.Frustum({0.0f, 1.48f, 0.86f}, {0.0f, 1.56f, 0.86f}, 0.18f, 0.18f, 10);
    b.setColor(kBrass);
    b.Frustum({0.0f, 1.14f, 0.36f}, {0.0f, 1.24f, 0.36f}, 0.14f, 0.11f, 10, MeshBuilder::Caps::None);
    b.Ball({0.0f, 1.24f, 0.36f}, {0.11f, 0.09f, 0.11f}, 1);
    // The cab, its windows and its roof.
    b.setColor(kEngineGreen);
    b.ChamferBox({0.0f, 0.93f, -0.8f}, {1.1f, 0.78f, 0.94f}, 0.05f);
    b.setColor(kGlass);
    // The panes are thin boxes set into the cab walls, showing 0.016 beyond the sides at 0.55 and
    // the rear at -1.27.
    for (float s : {-1.0f, 1.0f}) b.Box({s * 0.556f, 1.08f, -0.66f}, {0.02f, 0.26f, 0.34f});
    for (float s : {-1.0f, 1.0f}) b.Box({s * 0.25f, 1.08f, -1.276f}, {0.3f, 0.26f, 0.02f});
    b.setColor(kBrass);
    b.Box({0.0f, 0.72f, -1.276f}, {1.0f, 0.05f, 0.02f});
    b.setColor(Vec3(0.5f, 0.14f, 0.1f));
    b.ChamferBox({0.0f, 1.35f, -0.8f}, {1.26f, 0.07f, 1.08f}, 0.05f, 0.03f);
    b.setColor(kDark);
    b.Box({0.0f, 1.395f, -0.8f}, {0.36f, 0.03f, 0.5f});
    // Buffer beams, buffers and the cow catcher.
    b.setColor(kEngineGreen);
    b.Box({0.0f, 0.44f, 1.26f}, {1.18f, 0.17f, 0.08f});
    b.Box({0.0f, 0.44f, -1.28f}, {1.18f, 0.17f, 0.08f});
    b.setColor(kBrass);
    for (float s : {-1.0f, 1.0f}) {
        b.Cylinder({s * 0.38f, 0.44f, 1.3f}, {s * 0.38f, 0.44f, 1.37f}, 0.06f, 6, MeshBuilder::Caps::End);
        b.Cylinder({s * 0.38f, 0.44f, -1.32f}, {s * 0.38f, 0.44f, -1.39f}, 0.06f, 6, MeshBuilder::Caps::End);
    }
    b.setColor(kDark);
    for (int i = 0; i < 5; ++i) {
        // Five bars centred on x 0, from -0.36 to 0.36; the crossbar below, 0.84 wide, reaches
        // just past the outer two.
        const float x = -0.36f + 0.18f * static_cast<float>(i);
        b.Box({x, 0.28f, 1.3f}, {0.05f, 0.16f, 0.12f});
    }
    b.Box({0.0f, 0.22f, 1.3f}, {0.84f, 0.04f, 0.14f});
    return b.Build();
}

}  // namespace ym
