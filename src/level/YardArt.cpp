/*
 * Builds the yard's look in code: materials, models made of boxes and quads, and flat colour
 * symbols. The first call to Get runs the constructor, which fills the shared set through the mesh
 * helpers; later calls return the same set. AddSymbol hangs one of the shared symbols on a scene
 * object, while TrackMesh builds a new mesh per call from a rail's paths. The shape helpers append
 * to a mesh and offset their indices by the vertices already there, so one model can consist of
 * several pieces.
 */
#include "level/YardArt.h"

#include <cmath>

#include "elements/ColorSymbol.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include <memory>
#include <vector>

namespace ym {

namespace {

MaterialRef MakeMaterial(const char* name, const Vec4& color, bool transparent = false, bool lit = true) {
    auto m = std::make_shared<Material>(name, color);
    m->setTransparent(transparent);
    m->setLit(lit);
    return m;
}

std::shared_ptr<Mesh> NewMesh(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    return mesh;
}

// A flat quad on the ground plane (y up), centred, `size` along x and z.
void AddQuad(Mesh& mesh, const Vec3& centre, const Vec2& size) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const Vec3 corners[4] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
    for (const Vec3& c : corners) {
        mesh.vertices.push_back(centre + c);
        mesh.normals.push_back({0, 1, 0});
        mesh.uv0.push_back({c.x / size.x + 0.5f, c.z / size.y + 0.5f});
    }
    // This order makes both triangles face up by the right-hand rule, matching the normals.
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) mesh.indices.push_back(base + i);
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
    // Each triangle is centre, next point, current point, which faces up for an outline that turns
    // from x towards z. The modulo joins the last point to the first: with n = 4 and i = 3, the
    // next is point 0.
    for (uint32_t i = 0; i < n; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + 1 + (i + 1) % n);
        mesh.indices.push_back(base + 1 + i);
    }
}

// turn is the angle of the first point in radians, measured from x towards z. Four sides with no
// turn give a diamond; a turn of 0.7853982, an eighth of a circle, gives a square with its sides
// along the axes.
std::vector<Vec2> RegularPolygon(int sides, float radius, float turn = 0.0f) {
    std::vector<Vec2> points;
    for (int i = 0; i < sides; ++i) {
        const float a = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

// The switch has no default: a colour without a case of its own gets an empty mesh.
MeshRef MakeSymbol(ElementColor color) {
    auto mesh = NewMesh("Symbol");
    constexpr float r = 0.25f;
    constexpr float y = 0.0f;
    constexpr float kUp = 1.5707963f;
    switch (color) {
        case ElementColor::Blue: AddFlatShape(*mesh, RegularPolygon(20, r), y); break;
        case ElementColor::Brown: AddFlatShape(*mesh, RegularPolygon(4, r * 1.2f, 0.7853982f), y); break;
        case ElementColor::Cyan: AddFlatShape(*mesh, RegularPolygon(3, r * 1.15f, -kUp), y); break;
        case ElementColor::Green: AddFlatShape(*mesh, RegularPolygon(3, r * 1.15f, kUp), y); break;
        case ElementColor::Red: AddFlatShape(*mesh, RegularPolygon(4, r * 1.15f), y); break;
        case ElementColor::Yellow: AddFlatShape(*mesh, RegularPolygon(6, r * 1.05f), y); break;
        case ElementColor::Pink: {
            const float w = r * 0.36f;
            AddFlatShape(*mesh, {{-w, -r}, {w, -r}, {w, r}, {-w, r}}, y);
            // Raised by 0.002 so that the two bars don't share a plane where they cross, which
            // could make them flicker.
            AddFlatShape(*mesh, {{-r, -w}, {r, -w}, {r, w}, {-r, w}}, y + 0.002f);
            break;
        }
        case ElementColor::Purple: {
            std::vector<Vec2> star;
            // Ten corners 36 degrees apart, starting towards +z: even ones at radius 0.3, odd ones
            // at 0.125.
            for (int i = 0; i < 10; ++i) {
                const float a = kUp + 6.2831853f * static_cast<float>(i) / 10.0f;
                const float rr = i % 2 == 0 ? r * 1.2f : r * 0.5f;
                star.push_back({rr * std::cos(a), rr * std::sin(a)});
            }
            // Star outlines are not convex: fan each point from the centre.
            for (int i = 0; i < 10; i += 2)
                AddFlatShape(*mesh, {star[static_cast<std::size_t>((i + 9) % 10)], star[static_cast<std::size_t>(i)],
                                     star[static_cast<std::size_t>((i + 1) % 10)]},
                             y);
            AddFlatShape(*mesh, RegularPolygon(5, r * 0.5f, kUp + 0.6283185f), y);
            break;
        }
        case ElementColor::Turquoise: {
            // A ring: a band of quads between two circles.
            const auto outer = RegularPolygon(20, r);
            const auto inner = RegularPolygon(20, r * 0.55f);
            // Each step adds one quad with its own four vertices, between radius 0.25 and 0.1375.
            // At i = 19, j wraps to 0 and closes the ring.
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

}  // namespace

// Gives each face its own four vertices, 24 in all with 36 indices, because a corner shared by
// three faces could carry only one normal.
void YardArt::AddBox(Mesh& mesh, const Vec3& centre, const Vec3& size) {
    const Vec3 h = size * 0.5f;
    struct Face {
        Vec3 normal, u, v;
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                           {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        // The product is taken component by component, so only the half size along the normal
        // remains: for +x and size (2, 4, 6) the face centre moves by (1, 0, 0).
        const Vec3 c = centre + f.normal * h;
        const Vec3 du = f.u * h;
        const Vec3 dv = f.v * h;
        const Vec3 corners[4] = {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
        for (int i = 0; i < 4; ++i) {
            mesh.vertices.push_back(corners[i]);
            mesh.normals.push_back(f.normal);
            mesh.uv0.push_back({i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f});
        }
        // Wound so that the face's normal points out of the box.
        const bool flip = glm::dot(glm::cross(f.u, f.v), f.normal) < 0.0f;
        // For +x, u is z and v is y, whose cross product is -x, so the flipped order is taken.
        const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
        const uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
        for (int i = 0; i < 6; ++i) mesh.indices.push_back(base + (flip ? flipped[i] : order[i]));
    }
}

// The function-local static is built on first use, and only once even if several threads call at
// the same time.
YardArt& YardArt::Get() {
    static YardArt art;
    return art;
}

YardArt::YardArt() {
    // Stored by enum value, as Color and Symbol index these arrays with the enum itself. This
    // needs the colours to be numbered from 0 without gaps.
    for (int i = 0; i < kElementColorCount; ++i) {
        const auto c = static_cast<ElementColor>(i);
        m_Colors[static_cast<std::size_t>(i)] = MakeMaterial("Railcar", ElementColorRgba(c));
    }
    for (int i = 0; i < kElementColorCount; ++i)
        m_Symbols[static_cast<std::size_t>(i)] = MakeSymbol(static_cast<ElementColor>(i));
    m_Black = MakeMaterial("Hidden", {0.12f, 0.12f, 0.14f, 1.0f});
    m_Trim = MakeMaterial("Trim", {0.22f, 0.22f, 0.26f, 1.0f});
    m_Steel = MakeMaterial("Steel", {0.62f, 0.64f, 0.68f, 1.0f});
    m_Sleeper = MakeMaterial("Sleeper", {0.45f, 0.32f, 0.22f, 1.0f});
    m_Ground = MakeMaterial("Ground", {0.56f, 0.74f, 0.46f, 1.0f});
    m_Area = MakeMaterial("Area", {1.0f, 1.0f, 1.0f, 0.0f}, true, false);
    m_Marker = MakeMaterial("Empty slot", {1.0f, 1.0f, 1.0f, 0.55f}, true, false);
    m_LocomotiveBody = MakeMaterial("Locomotive", {0.85f, 0.22f, 0.2f, 1.0f});
    m_White = MakeMaterial("White", {0.96f, 0.96f, 0.96f, 1.0f});
    m_Skin = MakeMaterial("Skin", {0.96f, 0.8f, 0.66f, 1.0f});
    m_Gold = MakeMaterial("Gold", {1.0f, 0.8f, 0.2f, 1.0f});
    m_SymbolInk = MakeMaterial("Symbol", {1.0f, 1.0f, 1.0f, 0.95f}, true, false);

    auto body = NewMesh("Railcar body");
    AddBox(*body, {0, 0.55f, 0}, {1.3f, 0.8f, 1.8f});
    AddBox(*body, {0, 0.12f, 0}, {1.0f, 0.24f, 1.5f});
    m_RailcarBody = body;

    auto loco = NewMesh("Locomotive");
    AddBox(*loco, {0, 0.5f, -0.2f}, {1.3f, 0.8f, 2.0f});
    AddBox(*loco, {0, 1.2f, -0.6f}, {1.1f, 0.7f, 1.0f});
    AddBox(*loco, {0, 1.15f, 0.5f}, {0.3f, 0.5f, 0.3f});
    m_Locomotive = loco;

    auto question = NewMesh("Question mark");
    AddBox(*question, {0, 0.35f, 0}, {0.2f, 0.5f, 0.2f});
    AddBox(*question, {0, 0.0f, 0}, {0.2f, 0.2f, 0.2f});
    m_QuestionMark = question;

    auto chains = NewMesh("Chains");
    AddBox(*chains, {0, 0.55f, 0.5f}, {1.4f, 0.12f, 0.12f});
    AddBox(*chains, {0, 0.55f, -0.5f}, {1.4f, 0.12f, 0.12f});
    m_Chains = chains;

    // The flat layers lie at different heights, ground at -0.05, area at 0.02 and marker at 0.03,
    // which keeps them from competing for the same depth.
    auto area = NewMesh("Area");
    AddQuad(*area, {0, 0.02f, 0}, {2.4f, 4.0f});
    m_AreaQuad = area;

    auto marker = NewMesh("Empty slot");
    AddQuad(*marker, {0, 0.03f, 0}, {0.9f, 1.4f});
    m_EmptyMarker = marker;

    auto ground = NewMesh("Ground");
    AddQuad(*ground, {0, -0.05f, 0}, {200.0f, 200.0f});
    m_GroundMesh = ground;

    auto passenger = NewMesh("Passenger body");
    AddBox(*passenger, {0, 0.2f, 0}, {0.34f, 0.4f, 0.26f});
    AddBox(*passenger, {0, 0.62f, 0}, {0.44f, 0.46f, 0.3f});
    m_PassengerBody = passenger;
    auto head = NewMesh("Passenger head");
    AddBox(*head, {0, 0, 0}, {0.3f, 0.3f, 0.3f});
    m_PassengerHead = head;
    // Hangs down from its origin, y from 0.01 to -0.37, so rotating the arm's object swings it
    // about its top end.
    auto arm = NewMesh("Passenger arm");
    AddBox(*arm, {0.06f, -0.18f, 0}, {0.1f, 0.38f, 0.1f});
    m_PassengerArm = arm;
    auto coin = NewMesh("Coin");
    AddBox(*coin, {0, 0, 0}, {0.4f, 0.4f, 0.08f});
    m_Coin = coin;
    auto key = NewMesh("Key");
    AddBox(*key, {0, 0.12f, 0}, {0.28f, 0.22f, 0.08f});
    AddBox(*key, {0, -0.12f, 0}, {0.08f, 0.3f, 0.08f});
    AddBox(*key, {0.07f, -0.22f, 0}, {0.1f, 0.06f, 0.08f});
    m_Key = key;

    auto cube = NewMesh("Cube");
    AddBox(*cube, {0, 0, 0}, {1, 1, 1});
    m_Cube = cube;
}

// Only the object and its components are new; the mesh and material are the shared ones, so
// changing either would change other symbols as well.
void YardArt::AddSymbol(SceneObject* parent, ElementColor color, const Vec3& local, float scale, Railcar* railcar) {
    SceneObject* o = SceneObject::Create("Symbol", parent);
    o->setLocalPosition(local);
    o->setLocalScale(Vec3(scale));
    o->setLayer(parent->layer());
    o->AddComponent<MeshFilter>()->setSharedMesh(Get().Symbol(color));
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->setSharedMaterials({Get().SymbolInk()});
    renderer->setCastShadows(false);
    auto* symbol = o->AddComponent<ColorSymbol>();
    symbol->m_Renderer = renderer;
    symbol->m_Railcar = railcar;
}

// The result isn't cached: the caller gets a new mesh each time. A path with fewer than two points
// adds nothing.
MeshRef YardArt::TrackMesh(const TrackLayout::Rail& rail) {
    auto mesh = NewMesh("Track");
    const Vec3 origin = rail.position;
    constexpr float kGauge = 0.36f;
    for (const auto& path : rail.paths) {
        // Rails: a thin bar on either side of each segment; sleepers across at every point.
        for (std::size_t i = 0; i + 1 < path.points.size(); ++i) {
            // Subtracting the rail's position puts the mesh in local space, so its object belongs
            // at that position.
            const Vec3 a = path.points[i] - origin;
            const Vec3 b = path.points[i + 1] - origin;
            const Vec3 d = b - a;
            const float len = glm::length(d);
            // Repeated points give a length near 0, and dividing by it would give no usable
            // direction.
            if (len < 1e-4f) continue;
            const Vec3 dir = d / len;
            // Up crossed with the direction is horizontal and at right angles to the track; this
            // needs a segment that isn't vertical.
            const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
            for (float s : {-1.0f, 1.0f}) {
                const Vec3 mid = (a + b) * 0.5f + side * (kGauge * s) + Vec3(0, 0.08f, 0);
                // Boxes are axis aligned; along a curve short segments approximate well enough.
                const Vec3 size = glm::abs(dir) * len + glm::abs(side) * 0.06f + Vec3(0, 0.08f, 0);
                // A segment of length 1 along z gives a box of (0.06, 0.08, 1). On very short
                // slanted segments the sum can fall below 0.06, and the minimum keeps the bar from
                // getting thinner.
                AddBox(*mesh, mid, glm::max(size, Vec3(0.06f, 0.08f, 0.06f)));
            }
        }
    }
    return mesh;
}

}  // namespace ym
