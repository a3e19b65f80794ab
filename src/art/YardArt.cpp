#include "art/YardArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "art/MeshBuilder.h"

namespace ym {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTau = 6.2831853f;

// The painted palette (vertex colours over the white Painted material).
const Vec3 kDark{0.2f, 0.21f, 0.25f};
const Vec3 kIron{0.32f, 0.33f, 0.37f};
const Vec3 kSteelPaint{0.74f, 0.76f, 0.8f};
const Vec3 kWood{0.56f, 0.41f, 0.29f};
const Vec3 kBallast{0.66f, 0.64f, 0.61f};
const Vec3 kBrass{0.98f, 0.76f, 0.3f};
// Bottle green: the locomotives must not read as railcars of any colour.
const Vec3 kEngineGreen{0.13f, 0.34f, 0.25f};
const Vec3 kGlass{0.62f, 0.84f, 0.95f};
const Vec3 kOffWhite{0.96f, 0.96f, 0.94f};

// The points lever stands a size up from life too.
constexpr float kLever = 1.4f;

// What railcars carry (locks, keys, bombs) is drawn larger than life, to read on a phone.
constexpr float kCarried = YardArt::kCarriedScale;

MaterialRef MakeMaterial(const char* name, const Vec4& color, bool transparent = false, bool lit = true) {
    auto m = std::make_shared<Material>(name, color);
    m->setTransparent(transparent);
    m->setLit(lit);
    return m;
}

// A filled polygon given by its outline (counter-clockwise seen from above), as a fan from its centre.
void AddFlatShape(Mesh& mesh, const std::vector<Vec2>& outline, float y) {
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
    for (uint32_t i = 0; i < n; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + 1 + (i + 1) % n);
        mesh.indices.push_back(base + 1 + i);
    }
}

std::vector<Vec2> RegularPolygon(int sides, float radius, float turn = 0.0f) {
    return MeshBuilder::Circle(sides, radius, turn);
}

MeshRef MakeSymbol(ElementColor color) {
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
            AddFlatShape(*mesh, {{-r, -w}, {r, -w}, {r, w}, {-r, w}}, y + 0.002f);
            break;
        }
        case ElementColor::Purple: {
            std::vector<Vec2> star;
            for (int i = 0; i < 10; ++i) {
                const float a = kUp + kTau * static_cast<float>(i) / 10.0f;
                const float rr = i % 2 == 0 ? r * 1.2f : r * 0.5f;
                star.push_back({rr * std::cos(a), rr * std::sin(a)});
            }
            // Star outlines are not convex: fan each point from the centre.
            for (int i = 0; i < 10; i += 2)
                AddFlatShape(*mesh,
                             {star[static_cast<std::size_t>((i + 9) % 10)], star[static_cast<std::size_t>(i)],
                              star[static_cast<std::size_t>((i + 1) % 10)]},
                             y);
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
                for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->indices.push_back(base + k);
            }
            break;
        }
    }
    return mesh;
}

// Points every `step` along a polyline (its ends included), by arc length.
std::vector<Vec3> Resample(const std::vector<Vec3>& path, float step) {
    std::vector<float> at(path.size(), 0.0f);
    for (std::size_t i = 1; i < path.size(); ++i) at[i] = at[i - 1] + glm::distance(path[i - 1], path[i]);
    const float total = at.empty() ? 0.0f : at.back();
    const int count = std::max(1, static_cast<int>(std::round(total / step)));
    std::vector<Vec3> out;
    std::size_t seg = 0;
    for (int k = 0; k <= count; ++k) {
        const float s = total * static_cast<float>(k) / static_cast<float>(count);
        while (seg + 2 < path.size() && at[seg + 1] < s) ++seg;
        const float len = at[seg + 1] - at[seg];
        const float t = len > 1e-6f ? std::clamp((s - at[seg]) / len, 0.0f, 1.0f) : 0.0f;
        out.push_back(glm::mix(path[seg], path[seg + 1], t));
    }
    return out;
}

// The point and direction at arc length s along a polyline.
void PointAt(const std::vector<Vec3>& path, float s, Vec3& point, Vec3& direction) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const float len = glm::distance(path[i], path[i + 1]);
        if (s <= len || i + 2 == path.size()) {
            const float t = len > 1e-6f ? std::clamp(s / len, 0.0f, 1.0f) : 0.0f;
            point = glm::mix(path[i], path[i + 1], t);
            direction = len > 1e-6f ? (path[i + 1] - path[i]) / len : Vec3(0, 0, 1);
            return;
        }
        s -= len;
    }
    point = path.empty() ? Vec3(0.0f) : path.front();
    direction = Vec3(0, 0, 1);
}

float PathLength(const std::vector<Vec3>& path) {
    float total = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i - 1], path[i]);
    return total;
}

// One oval link of a chain, centred on `centre`, long along `along`, its loop in the plane of
// `along` and `across`.
void AddChainLink(MeshBuilder& b, const Vec3& centre, const Vec3& along, const Vec3& across) {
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

// A chain laid along a path, its links turning a quarter round one after another.
void AddChain(MeshBuilder& b, const std::vector<Vec3>& path, const Vec3& planeNormal) {
    constexpr float kPitch = 0.16f;
    const float length = PathLength(path);
    const int links = static_cast<int>(length / kPitch);
    for (int i = 0; i <= links; ++i) {
        Vec3 p, d;
        PointAt(path, static_cast<float>(i) * kPitch, p, d);
        const Vec3 outward = glm::normalize(glm::cross(d, planeNormal));
        AddChainLink(b, p, d, i % 2 == 0 ? planeNormal : outward);
    }
}

MeshRef MakeRailcarBody() {
    MeshBuilder b("Railcar body");
    // Slot 0, the railcar's colour: the body with its ribs and doors, and the roof.
    b.setSlot(0);
    b.setColor(Vec3(0.9f));
    b.ChamferBox({0.0f, 0.71f, 0.0f}, {1.16f, 0.46f, 1.72f}, 0.06f);
    b.setColor(Vec3(0.74f));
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
        b.setColor(Vec3(1.0f));
    }
    return b.Build();
}

MeshRef MakeQuestionMark() {
    MeshBuilder b("Question mark");
    constexpr float k = 1.5f;
    // The hook: an arc over the top and down into the stem, in the upright x-y plane.
    std::vector<Vec3> path;
    const Vec2 centre(0.0f, 0.25f);
    for (int i = 0; i <= 10; ++i) {
        const float a = glm::radians(155.0f - 245.0f * static_cast<float>(i) / 10.0f);
        path.push_back(Vec3(centre.x + 0.16f * std::cos(a), centre.y + 0.16f * std::sin(a), 0.0f) * k);
    }
    path.push_back(Vec3(0.0f, 0.0f, 0.0f) * k);
    path.push_back(Vec3(0.0f, -0.07f, 0.0f) * k);
    MeshBuilder::SweepOptions options;
    options.caps = true;
    options.up = Vec3(0.0f, 0.0f, 1.0f);
    const float w = 0.055f * k, t = 0.06f * k;
    b.Sweep({{-w, -t}, {w, -t}, {w, t}, {-w, t}}, path, options);
    b.Cylinder(Vec3(0.0f, -0.22f, -0.06f) * k, Vec3(0.0f, -0.22f, 0.06f) * k, 0.068f * k, 10);
    return b.Build();
}

MeshRef MakeChains() {
    MeshBuilder b("Chains");
    for (float z : {-0.48f, 0.48f}) {
        std::vector<Vec3> path = {{-0.665f, 0.46f, z}, {-0.665f, 0.95f, z}, {-0.6f, 1.025f, z},
                                  {0.6f, 1.025f, z},   {0.665f, 0.95f, z},  {0.665f, 0.46f, z}};
        AddChain(b, path, {0.0f, 0.0f, 1.0f});
    }
    return b.Build();
}

MeshRef MakeLocomotive() {
    MeshBuilder b("Locomotive");
    // Frame and running board.
    b.setColor(kDark);
    b.Box({0.0f, 0.44f, 0.0f}, {0.96f, 0.1f, 2.5f});
    b.setColor(kEngineGreen);
    b.ChamferBox({0.0f, 0.52f, 0.02f}, {1.22f, 0.06f, 2.52f}, 0.06f);
    // Driving wheels with red hubs and a brass coupling rod; small leading wheels.
    for (float s : {-1.0f, 1.0f}) {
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
    b.Frustum({0.0f, 1.48f, 0.86f}, {0.0f, 1.56f, 0.86f}, 0.18f, 0.18f, 10);
    b.setColor(kBrass);
    b.Frustum({0.0f, 1.14f, 0.36f}, {0.0f, 1.24f, 0.36f}, 0.14f, 0.11f, 10, MeshBuilder::Caps::None);
    b.Ball({0.0f, 1.24f, 0.36f}, {0.11f, 0.09f, 0.11f}, 1);
    // The cab, its windows and its roof.
    b.setColor(kEngineGreen);
    b.ChamferBox({0.0f, 0.93f, -0.8f}, {1.1f, 0.78f, 0.94f}, 0.05f);
    b.setColor(kGlass);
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
        const float x = -0.36f + 0.18f * static_cast<float>(i);
        b.Box({x, 0.28f, 1.3f}, {0.05f, 0.16f, 0.12f});
    }
    b.Box({0.0f, 0.22f, 1.3f}, {0.84f, 0.04f, 0.14f});
    return b.Build();
}

MeshRef MakePassengerBody() {
    MeshBuilder b("Passenger body");
    b.setSlot(1);
    for (float s : {-1.0f, 1.0f}) {
        b.setColor(Vec3(1.0f));
        b.Box({s * 0.085f, 0.2f, 0.0f}, {0.13f, 0.32f, 0.14f});
        b.setColor(Vec3(0.55f));
        b.Box({s * 0.085f, 0.03f, 0.03f}, {0.14f, 0.06f, 0.2f});
    }
    b.setSlot(0);
    b.setColor(Vec3(1.0f));
    b.ChamferBox({0.0f, 0.54f, 0.0f}, {0.38f, 0.38f, 0.24f}, 0.05f, 0.04f);
    b.setColor(Vec3(0.88f));
    b.Box({-0.235f, 0.55f, 0.0f}, {0.09f, 0.32f, 0.11f});
    b.Box({0.0f, 0.36f, 0.0f}, {0.4f, 0.04f, 0.26f});
    return b.Build();
}

MeshRef MakePassengerHead() {
    MeshBuilder b("Passenger head");
    b.setSlot(0);
    b.Ball({0.0f, 0.0f, 0.0f}, {0.15f, 0.16f, 0.15f}, 1);
    b.Cylinder({0.0f, -0.17f, 0.0f}, {0.0f, -0.1f, 0.0f}, 0.06f, 8, MeshBuilder::Caps::None);
    b.setSlot(1);
    b.Ball({0.0f, 0.055f, -0.025f}, {0.158f, 0.125f, 0.158f}, 1);
    return b.Build();
}

MeshRef MakePassengerArm() {
    MeshBuilder b("Passenger arm");
    b.setColor(Vec3(0.88f));
    b.Box({0.0f, -0.16f, 0.0f}, {0.09f, 0.32f, 0.11f});
    return b.Build();
}

MeshRef MakeBadge() {
    MeshBuilder b("Badge");
    b.Cylinder({0.0f, -0.03f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.21f, 16);
    return b.Build();
}

MeshRef MakeCoin() {
    MeshBuilder b("Coin");
    b.setColor(Vec3(1.0f));
    b.Cylinder({0.0f, 0.0f, -0.05f}, {0.0f, 0.0f, 0.05f}, 0.34f, 18);
    b.setColor(Vec3(0.84f, 0.8f, 0.72f));
    b.Cylinder({0.0f, 0.0f, -0.062f}, {0.0f, 0.0f, 0.062f}, 0.24f, 18);
    b.setColor(Vec3(1.0f, 0.98f, 0.9f));
    for (float z : {-0.07f, 0.07f}) b.Box({0.0f, 0.0f, z}, {0.07f, 0.26f, 0.02f});
    return b.Build();
}

// The key's shape, upright in the x-y plane, facing the front (-z).
void AddKeyShape(MeshBuilder& b, float grow, float z, bool details) {
    std::vector<Vec3> ring;
    for (int i = 0; i < 12; ++i) {
        const float a = kTau * static_cast<float>(i) / 12.0f;
        ring.push_back({YardArt::kKeyBowRadius * std::cos(a),
                        YardArt::kKeyBowHeight + YardArt::kKeyBowRadius * std::sin(a), z});
    }
    b.Tube(ring, 0.04f * grow, 6, true);
    // The bow is filled: it carries the colour's symbol.
    if (details)
        b.Cylinder({0.0f, YardArt::kKeyBowHeight, z - 0.02f}, {0.0f, YardArt::kKeyBowHeight, z + 0.02f},
                   YardArt::kKeyBowRadius, 12);
    b.Box({0.0f, -0.06f, z}, {0.07f * grow, 0.36f + 0.04f * (grow - 1.0f), 0.07f});
    if (details) b.setColor(Vec3(0.85f));
    b.Box({0.0f, 0.07f, z}, {0.13f * grow, 0.04f * grow, 0.09f});
    b.Box({0.065f, -0.2f, z}, {0.1f * grow, 0.05f * grow, 0.06f});
    b.Box({0.055f, -0.11f, z}, {0.08f * grow, 0.04f * grow, 0.06f});
}

MeshRef MakeKey() {
    MeshBuilder b("Key");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.setSlot(0);
    b.setColor(Vec3(1.0f));
    AddKeyShape(b, 1.0f, 0.0f, true);
    // A white key a size up behind it: a rim that keeps the key apart from a roof of its colour.
    b.setSlot(1);
    b.setColor(Vec3(1.0f));
    AddKeyShape(b, 1.45f, 0.035f, false);
    return b.Build();
}

MeshRef MakeLockBody() {
    MeshBuilder b("Lock body");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.setColor(Vec3(1.0f));
    b.ChamferBox({0.0f, 0.0f, 0.0f}, {0.56f, 0.44f, 0.26f}, 0.07f, 0.04f);
    b.setColor(Vec3(0.8f));
    b.ChamferBox({0.0f, -0.215f, 0.0f}, {0.5f, 0.03f, 0.22f}, 0.06f);
    return b.Build();
}

MeshRef MakeLockShackle() {
    MeshBuilder b("Lock shackle");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    std::vector<Vec3> path = {{-0.16f, -0.08f, 0.0f}, {-0.16f, 0.08f, 0.0f}};
    for (int i = 1; i < 8; ++i) {
        const float a = kPi - kPi * static_cast<float>(i) / 8.0f;
        path.push_back({0.16f * std::cos(a), 0.08f + 0.16f * std::sin(a), 0.0f});
    }
    path.push_back({0.16f, 0.08f, 0.0f});
    path.push_back({0.16f, -0.08f, 0.0f});
    b.Tube(path, 0.048f, 8, false);
    return b.Build();
}

MeshRef MakeKeyhole() {
    MeshBuilder b("Keyhole");
    // Made flat facing up, then stood up to face the front (-z).
    b.setTransform(Vec3(0.0f), math::Euler(-90.0f, 0.0f, 0.0f), Vec3(kCarried));
    std::vector<Vec2> circle = MeshBuilder::Circle(12, 0.055f);
    for (Vec2& p : circle) p.y -= 0.035f;
    b.Flat(circle, 0.0f);
    b.Flat({{-0.025f, -0.02f}, {0.025f, -0.02f}, {0.045f, 0.1f}, {-0.045f, 0.1f}}, 0.0f);
    return b.Build();
}

MeshRef MakeBombBody() {
    MeshBuilder b("Bomb");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.setColor(Vec3(0.17f, 0.17f, 0.21f));
    b.Ball({0.0f, 0.0f, 0.0f}, Vec3(0.3f), 1);
    b.setColor(Vec3(0.62f, 0.64f, 0.72f));
    b.Ball({-0.12f, 0.13f, -0.2f}, Vec3(0.065f, 0.05f, 0.05f), 0);
    b.setColor(kIron);
    b.Cylinder({0.0f, 0.24f, 0.0f}, {0.0f, 0.35f, 0.0f}, 0.1f, 10);
    b.setColor(Vec3(0.62f, 0.5f, 0.34f));
    b.Tube({{0.0f, 0.34f, 0.0f}, {0.02f, 0.4f, 0.0f}, {0.055f, 0.44f, 0.0f}, {0.07f, 0.47f, 0.0f}}, 0.025f, 6,
           false);
    return b.Build();
}

MeshRef MakeBombSpark() {
    MeshBuilder b("Fuse spark");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.Ball({0.0f, 0.0f, 0.0f}, Vec3(0.06f), 0);
    const Vec3 directions[] = {
        {0, 1, 0},           {0.8f, 0.5f, 0},     {-0.8f, 0.5f, 0},      {0, 0.5f, 0.8f},
        {0, 0.5f, -0.8f},    {0.6f, -0.3f, 0.6f}, {-0.6f, -0.3f, -0.6f}, {0.6f, -0.3f, -0.6f},
        {-0.6f, -0.3f, 0.6f}};
    for (const Vec3& d : directions) b.Frustum(Vec3(0.0f), glm::normalize(d) * 0.15f, 0.035f, 0.0f, 4);
    return b.Build();
}

MeshRef MakeBombClock() {
    MeshBuilder b("Clock");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.setColor(Vec3(0.86f, 0.2f, 0.18f));
    b.Cylinder({0.0f, 0.0f, 0.04f}, {0.0f, 0.0f, -0.02f}, 0.15f, 16);
    b.setColor(kOffWhite);
    b.Cylinder({0.0f, 0.0f, -0.02f}, {0.0f, 0.0f, -0.03f}, 0.12f, 16);
    b.setColor(kDark);
    for (int i = 0; i < 4; ++i) {
        const float a = kTau * static_cast<float>(i) / 4.0f;
        const Vec3 at(0.095f * std::cos(a), 0.095f * std::sin(a), -0.035f);
        b.Box(at, {0.025f, 0.025f, 0.01f});
    }
    b.Box({0.028f, 0.0f, -0.038f}, {0.06f, 0.022f, 0.01f});
    b.setColor(kBrass);
    for (float s : {-1.0f, 1.0f}) b.Ball({s * 0.1f, 0.13f, 0.01f}, Vec3(0.055f), 0);
    b.Box({0.0f, -0.15f, 0.01f}, {0.16f, 0.04f, 0.05f});
    return b.Build();
}

MeshRef MakeClockHand() {
    MeshBuilder b("Clock hand");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.setColor(kDark);
    b.Box({0.0f, 0.04f, 0.0f}, {0.02f, 0.1f, 0.01f});
    return b.Build();
}

MeshRef MakeBarrierPost() {
    MeshBuilder b("Barrier post");
    b.setColor(kDark);
    b.ChamferBox({0.0f, 0.05f, 0.0f}, {0.42f, 0.1f, 0.42f}, 0.08f, 0.03f);
    b.setColor(kOffWhite);
    b.Cylinder({0.0f, 0.1f, 0.0f}, {0.0f, 0.78f, 0.0f}, 0.09f, 10);
    b.setColor(kIron);
    b.ChamferBox({0.0f, 0.85f, 0.0f}, {0.24f, 0.26f, 0.26f}, 0.04f, 0.03f);
    b.setColor(Vec3(0.95f, 0.22f, 0.18f));
    b.Ball({0.0f, 1.02f, 0.0f}, Vec3(0.07f), 0);
    return b.Build();
}

MeshRef MakeBarrierArm() {
    MeshBuilder b("Barrier arm");
    constexpr int kStripes = 6;
    constexpr float kStart = 0.12f, kEnd = 2.0f;
    const float step = (kEnd - kStart) / kStripes;
    for (int i = 0; i < kStripes; ++i) {
        b.setSlot(i % 2 == 0 ? 0 : 1);
        const float x0 = kStart + step * static_cast<float>(i);
        b.Box({x0 + step * 0.5f, 0.0f, 0.0f}, {step, 0.14f, 0.2f});
    }
    // A round sign in the middle, under the symbol.
    b.setSlot(0);
    b.Cylinder({1.0f, 0.07f, 0.0f}, {1.0f, 0.09f, 0.0f}, 0.26f, 16);
    b.setSlot(2);
    b.Box({-0.2f, 0.0f, 0.0f}, {0.3f, 0.22f, 0.22f});
    b.Box({0.0f, 0.0f, 0.0f}, {0.14f, 0.1f, 0.34f});
    return b.Build();
}

MeshRef MakeButtonBase() {
    MeshBuilder b("Button base");
    b.setColor(kDark);
    b.Frustum({0.0f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f}, 0.33f, 0.33f, 16, MeshBuilder::Caps::Both);
    b.setColor(Vec3(0.9f, 0.78f, 0.2f));
    b.Frustum({0.0f, 0.1f, 0.0f}, {0.0f, 0.14f, 0.0f}, 0.33f, 0.29f, 16, MeshBuilder::Caps::Both);
    return b.Build();
}

MeshRef MakeButtonPlate() {
    MeshBuilder b("Button plate");
    b.setColor(Vec3(0.85f));
    b.Cylinder({0.0f, -0.05f, 0.0f}, {0.0f, 0.01f, 0.0f}, 0.25f, 16);
    b.setColor(Vec3(1.0f));
    b.Frustum({0.0f, 0.01f, 0.0f}, {0.0f, 0.03f, 0.0f}, 0.25f, 0.22f, 16);
    return b.Build();
}

MeshRef MakeSwitchStand() {
    MeshBuilder b("Switch stand");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kLever));
    b.setColor(kDark);
    b.ChamferBox({0.0f, 0.03f, 0.0f}, {0.52f, 0.06f, 0.64f}, 0.08f);
    b.setColor(kIron);
    b.ChamferBox({0.0f, 0.15f, 0.0f}, {0.3f, 0.18f, 0.46f}, 0.05f, 0.03f);
    b.setColor(kBrass);
    b.Cylinder({-0.16f, 0.24f, 0.0f}, {0.16f, 0.24f, 0.0f}, 0.045f, 8);
    return b.Build();
}

MeshRef MakeSwitchLever() {
    MeshBuilder b("Switch lever");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kLever));
    b.setSlot(0);
    b.Ball({0.0f, 0.66f, 0.0f}, Vec3(0.085f), 1);
    b.setSlot(1);
    b.Cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.0f}, 0.032f, 6);
    b.Box({0.0f, 0.02f, 0.0f}, {0.14f, 0.1f, 0.1f});
    return b.Build();
}

// A rounded rectangle outline, counter-clockwise from above.
std::vector<Vec2> RoundedRect(const Vec2& size, float radius, int cornerSteps) {
    std::vector<Vec2> points;
    const Vec2 h = size * 0.5f - Vec2(radius);
    const Vec2 corners[4] = {{h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= cornerSteps; ++i) {
            const float a = kPi * 0.5f * (static_cast<float>(c) - 1.0f) +
                            kPi * 0.5f * static_cast<float>(i) / static_cast<float>(cornerSteps);
            points.push_back(corners[c] + radius * Vec2(std::cos(a), std::sin(a)));
        }
    }
    return points;
}

// A frame of `band` along a rounded rectangle, over a fill, with its own alpha each.
MeshRef MakeFrame(const char* name, const Vec2& size, float radius, float band, float y, float fillAlpha,
                  bool dashed) {
    MeshBuilder b(name);
    const std::vector<Vec2> outer = RoundedRect(size, radius, 4);
    const std::vector<Vec2> inner = RoundedRect(size - Vec2(band * 2.0f), std::max(0.02f, radius - band), 4);
    b.setColor(Vec4(1.0f, 1.0f, 1.0f, fillAlpha));
    b.Flat(inner, y);
    b.setColor(Vec4(1.0f));
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const std::size_t j = (i + 1) % outer.size();
        if (dashed && (i / 2) % 2 == 1) continue;
        b.Quad({outer[i].x, y, outer[i].y}, {outer[j].x, y, outer[j].y}, {inner[j].x, y, inner[j].y},
               {inner[i].x, y, inner[i].y}, {0.0f, 1.0f, 0.0f});
    }
    return b.Build();
}

// A dashed outline needs points spaced evenly along its sides.
// The tutorial's pointer: a thick arrow pointing down (-y) with its face towards -z, ringed in
// white so that it reads over railcars of every colour.
MeshRef MakePointer() {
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
    arrow(0.1f, -0.12f, 0.06f);
    b.setColor(Vec3(1.0f, 0.62f, 0.12f));
    arrow(0.0f, -0.1f, 0.12f);
    return b.Build();
}

MeshRef MakeEmptyMarker() {
    MeshBuilder b("Empty slot");
    const Vec2 size(1.04f, 1.62f);
    const float radius = 0.2f, band = 0.09f, y = 0.205f;
    std::vector<Vec3> outline;
    for (const Vec2& p : RoundedRect(size, radius, 4)) outline.push_back({p.x, y, p.y});
    outline.push_back(outline.front());
    const std::vector<Vec3> even = Resample(outline, 0.11f);
    b.setColor(Vec4(1.0f, 1.0f, 1.0f, 0.24f));
    b.Flat(RoundedRect(size - Vec2(band * 2.0f), radius - band, 4), y);
    b.setColor(Vec4(1.0f));
    for (std::size_t i = 0; i + 1 < even.size(); i += 2) {
        const Vec3 a = even[i], c = even[i + 1];
        const Vec3 d = glm::normalize(c - a);
        // The outline runs counter-clockwise seen from above: inwards is to its left.
        const Vec3 in = -glm::cross(Vec3(0, 1, 0), d) * band;
        b.Quad(a, c, c + in, a + in, {0.0f, 1.0f, 0.0f});
    }
    return b.Build();
}

MeshRef MakeGround() {
    MeshBuilder b("Ground");
    // A coarse grid whose corners vary a little in shade, so that the grass is not one flat colour.
    constexpr int kCells = 12;
    constexpr float kSize = 240.0f;
    const float cell = kSize / kCells;
    auto shade = [](int i, int j) {
        return Vec4(Vec3(0.92f + 0.08f * MeshBuilder::Hash01(static_cast<uint32_t>(i * 977 + j * 131 + 7))),
                    1.0f);
    };
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            const float x0 = -kSize * 0.5f + cell * static_cast<float>(i);
            const float z0 = -kSize * 0.5f + cell * static_cast<float>(j);
            constexpr float y = -0.02f;
            b.Quad({{x0, y, z0}, {x0 + cell, y, z0}, {x0 + cell, y, z0 + cell}, {x0, y, z0 + cell}},
                   {shade(i, j), shade(i + 1, j), shade(i + 1, j + 1), shade(i, j + 1)}, {0.0f, 1.0f, 0.0f});
        }
    return b.Build();
}

// Track pieces: the heights of the gravel bed, sleepers and rails.
constexpr float kBedTop = 0.05f;
constexpr float kSleeperTop = 0.1f;
constexpr float kSleeperSpacing = 0.4f;

void AddSleeper(MeshBuilder& b, const Vec3& at, const Vec3& direction, uint32_t seed) {
    const float shade = 0.88f + 0.12f * MeshBuilder::Hash01(seed);
    b.setColor(kWood * shade);
    const Mat4 saved = b.transform();
    Mat4 frame = glm::mat4_cast(math::LookRotation(direction));
    frame[3] = Vec4(at, 1.0f);
    b.setTransform(saved * frame);
    b.Box({0.0f, (kBedTop + kSleeperTop) * 0.5f, 0.0f}, {1.02f, kSleeperTop - kBedTop, 0.17f}, false);
    b.setTransform(saved);
}

void AddBufferStop(MeshBuilder& b, const Vec3& at, const Vec3& outward) {
    const Mat4 saved = b.transform();
    Mat4 frame = glm::mat4_cast(math::LookRotation(outward));
    frame[3] = Vec4(at, 1.0f);
    b.setTransform(saved * frame);
    b.setColor(kDark);
    for (float s : {-1.0f, 1.0f}) {
        b.Box({s * YardArt::kGauge, 0.32f, 0.08f}, {0.08f, 0.34f, 0.1f});
        b.Box({s * YardArt::kGauge, 0.26f, 0.26f}, {0.07f, 0.07f, 0.4f});
    }
    b.setColor(Vec3(0.92f, 0.25f, 0.2f));
    b.ChamferBox({0.0f, 0.44f, 0.06f}, {1.06f, 0.18f, 0.14f}, 0.03f);
    b.setColor(kOffWhite);
    for (float s : {-0.3f, 0.3f}) b.Box({s, 0.44f, -0.015f}, {0.16f, 0.18f, 0.02f});
    b.setColor(kBrass);
    for (float s : {-1.0f, 1.0f})
        b.Cylinder({s * 0.34f, 0.44f, -0.02f}, {s * 0.34f, 0.44f, -0.09f}, 0.06f, 8);
    b.setTransform(saved);
}

// Identical plain pieces (the sidings' and the extra rails') share their model.
struct CachedTrack {
    std::vector<Vec3> points;
    bool buffer = false;
    MeshRef mesh;
};

}  // namespace

YardArt& YardArt::Get() {
    static YardArt art;
    return art;
}

YardArt::YardArt() {
    for (int i = 0; i < kElementColorCount; ++i) {
        const auto c = static_cast<ElementColor>(i);
        m_Colors[static_cast<std::size_t>(i)] = MakeMaterial("Railcar", ElementColorRgba(c));
    }
    for (int i = 0; i < kElementColorCount; ++i)
        m_Symbols[static_cast<std::size_t>(i)] = MakeSymbol(static_cast<ElementColor>(i));
    m_Black = MakeMaterial("Hidden", {0.13f, 0.13f, 0.16f, 1.0f});
    m_Trim = MakeMaterial("Trim", {0.22f, 0.23f, 0.27f, 1.0f});
    m_Steel = MakeMaterial("Steel", {0.7f, 0.72f, 0.76f, 1.0f});
    m_Ground = MakeMaterial("Ground", {0.55f, 0.74f, 0.43f, 1.0f});
    m_Area = MakeMaterial("Area", {1.0f, 1.0f, 1.0f, 0.0f}, true, false);
    m_Marker = MakeMaterial("Empty slot", {1.0f, 1.0f, 1.0f, 0.7f}, true, false);
    m_Painted = MakeMaterial("Painted", {1.0f, 1.0f, 1.0f, 1.0f});
    m_White = MakeMaterial("White", {0.96f, 0.96f, 0.96f, 1.0f});
    m_Skin = MakeMaterial("Skin", {0.96f, 0.78f, 0.64f, 1.0f});
    m_Hair = MakeMaterial("Hair", {0.36f, 0.24f, 0.16f, 1.0f});
    m_Gold = MakeMaterial("Gold", {1.0f, 0.8f, 0.22f, 1.0f});
    m_Glow = MakeMaterial("Glow", {1.0f, 0.78f, 0.3f, 1.0f}, false, false);
    m_SymbolInk = MakeMaterial("Symbol", {1.0f, 1.0f, 1.0f, 0.95f}, true, false);

    m_RailcarBody = MakeRailcarBody();
    m_Locomotive = MakeLocomotive();
    m_QuestionMark = MakeQuestionMark();
    m_Chains = MakeChains();
    m_AreaQuad = MakeFrame("Area", {2.36f, 3.92f}, 0.45f, 0.15f, 0.2f, 0.42f, false);
    m_EmptyMarker = MakeEmptyMarker();
    m_GroundMesh = MakeGround();
    m_PassengerBody = MakePassengerBody();
    m_PassengerHead = MakePassengerHead();
    m_PassengerArm = MakePassengerArm();
    m_Badge = MakeBadge();
    m_Coin = MakeCoin();
    m_Key = MakeKey();
    m_LockBody = MakeLockBody();
    m_LockShackle = MakeLockShackle();
    m_Keyhole = MakeKeyhole();
    m_BombBody = MakeBombBody();
    m_BombSpark = MakeBombSpark();
    m_BombClock = MakeBombClock();
    m_ClockHand = MakeClockHand();
    m_BarrierPost = MakeBarrierPost();
    m_BarrierArm = MakeBarrierArm();
    m_ButtonBase = MakeButtonBase();
    m_ButtonPlate = MakeButtonPlate();
    m_SwitchStand = MakeSwitchStand();
    m_SwitchLever = MakeSwitchLever();
    m_Pointer = MakePointer();

    MeshBuilder cube("Cube");
    cube.Box(Vec3(0.0f), Vec3(1.0f));
    m_Cube = cube.Build();
}

void YardArt::AddTrack(MeshBuilder& b, const std::vector<Vec3>& points, bool bed) {
    if (points.size() < 2) return;
    // Curves come finely sampled for the railcars' sake; the model needs half as many points.
    const std::vector<Vec3> path = points.size() > 2 ? Resample(points, 0.45f) : points;
    MeshBuilder::SweepOptions open;
    open.closedProfile = false;
    if (bed) {
        b.setColor(kBallast);
        b.Sweep({{-0.8f, 0.0f}, {-0.64f, kBedTop}, {0.64f, kBedTop}, {0.8f, 0.0f}}, path, open);
    }
    b.setColor(kSteelPaint);
    constexpr float w = 0.035f;
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * kGauge;
        b.Sweep({{x - w, kSleeperTop}, {x - w, kRailTop}, {x + w, kRailTop}, {x + w, kSleeperTop}}, path,
                open);
    }
}

MeshRef YardArt::TrackMesh(const TrackLayout::Rail& rail) {
    const Quat toLocal = glm::inverse(rail.rotation);
    std::vector<std::vector<Vec3>> paths;
    for (const auto& path : rail.paths) {
        std::vector<Vec3> local;
        for (const Vec3& p : path.points) local.push_back(toLocal * (p - rail.position));
        if (local.size() >= 2) paths.push_back(std::move(local));
    }
    // The far end of a stub carries a buffer stop.
    const bool buffer = rail.kind == TrackLayout::Rail::Kind::Stub && rail.joints.size() == 2;

    static std::vector<CachedTrack> cache;
    const bool plain = paths.size() == 1 && paths.front().size() == 2;
    if (plain) {
        for (const CachedTrack& c : cache) {
            if (c.buffer != buffer || c.points.size() != 2) continue;
            if (glm::distance(c.points[0], paths[0][0]) < 1e-4f &&
                glm::distance(c.points[1], paths[0][1]) < 1e-4f)
                return c.mesh;
        }
    }

    MeshBuilder b("Track");
    // Straight paths first: their sleepers stand, and a curve's that would overlap them are left out.
    std::vector<std::size_t> order(paths.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b2) { return paths[a].size() < paths[b2].size(); });
    std::vector<Vec3> sleepers;
    for (std::size_t index : order) {
        const std::vector<Vec3>& path = paths[index];
        const float length = PathLength(path);
        const int count = std::max(1, static_cast<int>(std::round(length / kSleeperSpacing)));
        const float step = length / static_cast<float>(count);
        for (int k = 0; k < count; ++k) {
            Vec3 at, direction;
            PointAt(path, (static_cast<float>(k) + 0.5f) * step, at, direction);
            const bool crowded = std::any_of(sleepers.begin(), sleepers.end(),
                                             [&](const Vec3& s) { return glm::distance(s, at) < 0.3f; });
            if (crowded) continue;
            sleepers.push_back(at);
            const Vec3 world = rail.rotation * at + rail.position;
            AddSleeper(b, at, direction,
                       static_cast<uint32_t>(std::abs(world.x * 73.0f + world.z * 151.0f)) + 3u);
        }
    }
    for (const auto& path : paths) AddTrack(b, path);
    if (buffer) {
        const Vec3 end = toLocal * (rail.joints[1].position - rail.position);
        const Vec3 outward = toLocal * rail.joints[1].outward;
        AddBufferStop(b, end - outward * 0.35f, outward);
    }
    MeshRef mesh = b.Build();
    if (plain) cache.push_back({paths.front(), buffer, mesh});
    return mesh;
}

std::vector<MeshRef> YardArt::SettingMeshes(const TrackLayout& layout, bool standing) {
    MeshBuilder ground("Setting ground");
    // What stands is cut into tiles, so that the renderer leaves out the ones out of sight.
    constexpr float kTile = 16.0f;
    std::map<std::pair<int, int>, MeshBuilder> tiles;
    auto tileAt = [&](float x, float z) -> MeshBuilder& {
        const std::pair<int, int> key(static_cast<int>(std::floor(x / kTile)),
                                      static_cast<int>(std::floor(z / kTile)));
        return tiles.try_emplace(key, "Setting").first->second;
    };
    // The tracks the trains leave by, from each siding's head out of the picture.
    for (const TrackLayout::Siding& s : standing ? std::vector<TrackLayout::Siding>{} : layout.sidings) {
        if (!s.hasLocomotive) continue;
        // Long enough to run out of the picture over the HUD.
        constexpr float length = 26.0f;
        std::vector<Vec3> path = {s.head, s.head + Vec3(0.0f, 0.0f, length)};
        const int count = static_cast<int>(length / kSleeperSpacing);
        for (int k = 0; k < count; ++k) {
            const Vec3 at = s.head + Vec3(0.0f, 0.0f, (static_cast<float>(k) + 0.5f) * kSleeperSpacing);
            AddSleeper(ground, at, {0.0f, 0.0f, 1.0f},
                       static_cast<uint32_t>(k * 31 + static_cast<int>(s.x * 7.0f) + 101));
        }
        AddTrack(ground, path);
    }
    // Buffer stops at both ends of the lead.
    if (!standing && !layout.lead.empty()) {
        AddBufferStop(ground, {layout.lead.front().left + 0.35f, 0.0f, TrackLayout::kLeadZ},
                      {-1.0f, 0.0f, 0.0f});
        AddBufferStop(ground, {layout.lead.back().right - 0.35f, 0.0f, TrackLayout::kLeadZ},
                      {1.0f, 0.0f, 0.0f});
    }

    // Trees, bushes and rocks on a jittered grid, beyond the yard and clear of the exit tracks and
    // of the ground below the lead that the extra-rail pieces may take; only tufts of grass and
    // flowers there, low enough for a new piece's gravel to cover. The grid reaches only as far as
    // the camera may look.
    const Vec3 lo = layout.boundsMin, hi = layout.boundsMax;
    const float keepLeft = lo.x - 0.8f, keepRight = hi.x + 0.8f;
    const float keepTop = hi.z + 40.0f, keepBottom = TrackLayout::kLeadZ - 16.0f;
    constexpr float kCell = 2.6f;
    const int fromX = static_cast<int>(std::floor((lo.x - 9.0f) / kCell));
    const int toX = static_cast<int>(std::ceil((hi.x + 9.0f) / kCell));
    const int fromZ = static_cast<int>(std::floor((keepBottom - 6.0f) / kCell));
    const int toZ = static_cast<int>(std::ceil((hi.z + 24.0f) / kCell));
    const Vec3 flowers[] = {
        {1.0f, 0.95f, 0.95f}, {1.0f, 0.85f, 0.25f}, {0.95f, 0.5f, 0.7f}, {0.7f, 0.65f, 1.0f}};
    for (int gx = fromX; gx <= toX; ++gx) {
        for (int gz = fromZ; gz <= toZ; ++gz) {
            const uint32_t seed = static_cast<uint32_t>((gx + 100) * 7349 + (gz + 100) * 3967);
            const float x =
                static_cast<float>(gx) * kCell + (MeshBuilder::Hash01(seed) - 0.5f) * kCell * 0.8f;
            const float z =
                static_cast<float>(gz) * kCell + (MeshBuilder::Hash01(seed + 1u) - 0.5f) * kCell * 0.8f;
            const float pick = MeshBuilder::Hash01(seed + 2u);
            const float size = 0.75f + 0.5f * MeshBuilder::Hash01(seed + 3u);
            const Vec3 at(x, 0.0f, z);
            MeshBuilder& b = standing ? tileAt(x, z) : ground;
            const bool inYard = x > keepLeft && x < keepRight && z > keepBottom && z < keepTop;
            if (inYard) {
                // Below the lead's gravel and beside the stub: grass and flowers.
                const bool lawn = z < TrackLayout::kLeadZ - 1.6f && std::abs(x) > 1.3f;
                if (standing || !lawn || pick > 0.55f) continue;
                if (pick < 0.3f) {
                    b.setColor(Vec3(0.4f, 0.62f, 0.3f));
                    for (int k = 0; k < 5; ++k) {
                        const float a = kTau * static_cast<float>(k) / 5.0f + pick * 9.0f;
                        const Vec3 foot = at + 0.12f * Vec3(std::cos(a), 0.0f, std::sin(a));
                        const Vec3 tip =
                            foot + Vec3(0.1f * std::cos(a), 0.22f + 0.08f * static_cast<float>(k % 2),
                                        0.1f * std::sin(a));
                        b.Frustum(foot, tip, 0.035f, 0.0f, 3, MeshBuilder::Caps::None);
                    }
                } else {
                    for (int k = 0; k < 3; ++k) {
                        const float a = kTau * static_cast<float>(k) / 3.0f + pick * 7.0f;
                        b.setColor(flowers[(seed + static_cast<uint32_t>(k)) % 4]);
                        b.Ball(at + Vec3(0.22f * std::cos(a), 0.09f, 0.22f * std::sin(a)), Vec3(0.075f), 0);
                    }
                }
                continue;
            }
            // On a locomotive's way out only low bushes, clear of the engine.
            float exitGap = 1e9f;
            for (const TrackLayout::Siding& s : layout.sidings)
                if (s.hasLocomotive && z > s.head.z - 1.0f) exitGap = std::min(exitGap, std::abs(x - s.x));
            if (exitGap < 1.3f || !standing) continue;
            if (exitGap < 2.4f) {
                if (pick < 0.5f) {
                    b.setColor(glm::mix(Vec3(0.32f, 0.58f, 0.26f), Vec3(0.42f, 0.66f, 0.3f),
                                        MeshBuilder::Hash01(seed + 4u)));
                    b.Ball(at + Vec3(0.0f, 0.14f, 0.0f), Vec3(0.34f, 0.26f, 0.34f), 0, 0.15f, seed);
                }
                continue;
            }
            if (pick < 0.32f) {
                // A fir: a trunk and three stacked cones.
                b.setColor(Vec3(0.45f, 0.32f, 0.22f));
                b.Cylinder(at, at + Vec3(0.0f, 0.5f * size, 0.0f), 0.12f * size, 6, MeshBuilder::Caps::None);
                const Vec3 green = glm::mix(Vec3(0.2f, 0.5f, 0.3f), Vec3(0.28f, 0.58f, 0.28f),
                                            MeshBuilder::Hash01(seed + 4u));
                for (int k = 0; k < 3; ++k) {
                    b.setColor(green * (1.0f - 0.06f * static_cast<float>(k)));
                    const float base = (0.4f + 0.55f * static_cast<float>(k)) * size;
                    const float r = (1.0f - 0.22f * static_cast<float>(k)) * size;
                    b.Frustum(at + Vec3(0.0f, base, 0.0f), at + Vec3(0.0f, base + 1.1f * size, 0.0f), r, 0.0f,
                              7, MeshBuilder::Caps::None, false, MeshBuilder::Hash01(seed + 5u) * kTau);
                }
            } else if (pick < 0.6f) {
                // A round tree.
                b.setColor(Vec3(0.45f, 0.32f, 0.22f));
                b.Cylinder(at, at + Vec3(0.0f, 0.9f * size, 0.0f), 0.11f * size, 6, MeshBuilder::Caps::None);
                b.setColor(glm::mix(Vec3(0.36f, 0.62f, 0.26f), Vec3(0.5f, 0.7f, 0.28f),
                                    MeshBuilder::Hash01(seed + 4u)));
                b.Ball(at + Vec3(0.0f, 1.5f * size, 0.0f), Vec3(0.85f, 0.8f, 0.85f) * size, 0, 0.12f, seed);
            } else if (pick < 0.82f) {
                // A bush.
                b.setColor(glm::mix(Vec3(0.32f, 0.58f, 0.26f), Vec3(0.42f, 0.66f, 0.3f),
                                    MeshBuilder::Hash01(seed + 4u)));
                b.Ball(at + Vec3(0.0f, 0.25f * size, 0.0f), Vec3(0.6f, 0.45f, 0.6f) * size, 0, 0.15f, seed);
            } else if (pick < 0.9f) {
                // A rock.
                b.setColor(Vec3(0.6f, 0.6f, 0.62f) * (0.9f + 0.1f * MeshBuilder::Hash01(seed + 4u)));
                b.Ball(at + Vec3(0.0f, 0.1f, 0.0f), Vec3(0.42f, 0.3f, 0.36f) * size, 0, 0.2f, seed);
            }
        }
    }
    std::vector<MeshRef> meshes;
    if (!standing) meshes.push_back(ground.Build());
    for (auto& [key, tile] : tiles)
        if (tile.vertexCount() > 0) meshes.push_back(tile.Build());
    return meshes;
}

}  // namespace ym
