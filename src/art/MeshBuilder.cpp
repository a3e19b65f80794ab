/*
 * Collects vertices, normals, colours and one index list per slot, and turns them into a Mesh. The
 * shape methods break down into Vertex, which applies the current transform and colour, and Tri,
 * which files a triangle under the current slot with the right winding. Those settings act only on
 * what is added after them, so set them before the shape. Flat, Prism, Frustum, Ball and Sweep
 * each generate their own points, and Build copies the result out.
 */
#include "art/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>

namespace ym {

namespace {

constexpr float kTau = 6.2831853f;

// The plain average of the points, not the centre of the area. An empty list gives zero instead of
// a division by zero.
Vec2 Centroid(const std::vector<Vec2>& points) {
    Vec2 c(0.0f);
    for (const Vec2& p : points) c += p;
    return points.empty() ? c : c / static_cast<float>(points.size());
}

// Any unit vector at right angles to `d`.
Vec3 Perpendicular(const Vec3& d) {
    // Expects `d` to be a unit vector. Near the y axis the x axis takes over, because a cross
    // product of almost parallel vectors shrinks to nothing.
    const Vec3 other = std::abs(d.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
    return glm::normalize(glm::cross(other, d));
}

// The outward normal of edge a-b of an outline around `centre`.
Vec2 EdgeNormal(const Vec2& a, const Vec2& b, const Vec2& centre) {
    const Vec2 e = b - a;
    // A quarter turn of the edge, with its sign settled below by the centre, so the outline may
    // run either way round. For the edge (1,-1) to (1,1) around the origin it gives (1,0). An edge
    // of no length gives a zero normal, which Vertex replaces with up.
    Vec2 n = glm::length(e) > 1e-6f ? glm::normalize(Vec2(e.y, -e.x)) : Vec2(0.0f);
    // The test needs the centre on the inner side of each edge, which holds for convex outlines.
    const float out = glm::dot(n, (a + b) * 0.5f - centre);
    // A lone edge through the centre (a one-face profile) faces up, or else right.
    if (std::abs(out) < 1e-7f) {
        if (n.y < -1e-6f || (std::abs(n.y) <= 1e-6f && n.x < 0.0f)) n = -n;
    } else if (out < 0.0f) {
        n = -n;
    }
    return n;
}

// The outline moved inwards by `d` along its edges' normals (mitred corners).
std::vector<Vec2> Inset(const std::vector<Vec2>& outline, float d) {
    const std::size_t n = outline.size();
    const Vec2 centre = Centroid(outline);
    std::vector<Vec2> inset(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& prev = outline[(i + n - 1) % n];
        const Vec2& p = outline[i];
        const Vec2& next = outline[(i + 1) % n];
        const Vec2 n1 = EdgeNormal(prev, p, centre);
        const Vec2 n2 = EdgeNormal(p, next, centre);
        // Dividing by 1 + n1.n2 moves both edges by exactly `d`. At a right angle k is 1 and the
        // corner moves by `d` along both normals; on a straight run k is 2 and the doubled normal
        // is halved again. Where the edges nearly double back k nears zero and the mitre would
        // shoot off, so one normal is used alone.
        const float k = 1.0f + glm::dot(n1, n2);
        inset[i] = k > 1e-3f ? p - d * (n1 + n2) / k : p - d * n1;
    }
    return inset;
}

}  // namespace

// Scrambles the bits so that neighbouring inputs give unrelated values from 0 to 1, both included.
// The same input gives the same value, so jittered models come out alike on every run. Unsigned
// overflow wraps, and the 24 bits kept fit a float exactly.
float MeshBuilder::Hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

MeshBuilder::MeshBuilder(std::string name) : m_Name(std::move(name)) {}

void MeshBuilder::setTransform(const Mat4& transform) {
    m_Transform = transform;
    // Normals need the inverse transpose: under an uneven scale the plain matrix would tilt them
    // off their surfaces. The transform must be invertible, so no axis may be scaled to zero.
    m_NormalMatrix = glm::inverseTranspose(glm::mat3(transform));
}

void MeshBuilder::setTransform(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns of the rotation applies the scale first, in the shape's own axes, then
    // the rotation, then the position.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    setTransform(m);
}

// The one place where vertices are added, which keeps the three lists equally long. Returned
// indices count up by one per call, and the shapes rely on that. A normal too short to normalise
// becomes straight up instead of NaN.
uint32_t MeshBuilder::Vertex(const Vec3& local, const Vec3& localNormal) {
    const auto index = static_cast<uint32_t>(m_Vertices.size());
    m_Vertices.push_back(Vec3(m_Transform * Vec4(local, 1.0f)));
    const Vec3 n = m_NormalMatrix * localNormal;
    const float len = glm::length(n);
    m_Normals.push_back(len > 1e-8f ? n / len : Vec3(0.0f, 1.0f, 0.0f));
    m_Colors.push_back(m_Color);
    return index;
}

void MeshBuilder::Tri(uint32_t a, uint32_t b, uint32_t c) {
    // The cross product is twice the triangle's area, so slivers under about 5e-8 are dropped.
    // That lets shapes with collapsed corners, such as smooth cones, pass their triangles in
    // without checking.
    const Vec3 face = glm::cross(m_Vertices[b] - m_Vertices[a], m_Vertices[c] - m_Vertices[a]);
    if (glm::dot(face, face) < 1e-14f) return;
    // The winding follows the transformed normals, not the order of a, b and c. Callers may list
    // corners either way round, and a mirroring scale still gives faces that look outwards.
    const Vec3 facing = m_Normals[a] + m_Normals[b] + m_Normals[c];
    // Slots come into being on first use, so a jump from 0 to 2 also creates an empty list 1. The
    // slot must not be negative.
    if (static_cast<std::size_t>(m_Slot) >= m_Indices.size())
        m_Indices.resize(static_cast<std::size_t>(m_Slot) + 1);
    auto& list = m_Indices[static_cast<std::size_t>(m_Slot)];
    // Clockwise seen from the side the normals face.
    if (glm::dot(face, facing) >= 0.0f) {
        list.insert(list.end(), {a, b, c});
    } else {
        list.insert(list.end(), {a, c, b});
    }
}

void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal) {
    const uint32_t i = Vertex(a, normal);
    Vertex(b, normal);
    Vertex(c, normal);
    Tri(i, i + 1, i + 2);
}

// The corners must go round the edge in order, in either direction, because the quad is split
// along a-c. It has its own four vertices, so its edges stay sharp.
void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
    const uint32_t i = Vertex(a, normal);
    Vertex(b, normal);
    Vertex(c, normal);
    Vertex(d, normal);
    Tri(i, i + 1, i + 2);
    Tri(i, i + 2, i + 3);
}

void MeshBuilder::Quad(const Vec3 (&corners)[4], const Vec4 (&colors)[4], const Vec3& normal) {
    // Vertex reads the colour from m_Color, so each corner sets it in turn; it is put back
    // afterwards so that the next shape keeps the caller's colour.
    const Vec4 saved = m_Color;
    uint32_t i = 0;
    for (int k = 0; k < 4; ++k) {
        m_Color = colors[k];
        const uint32_t v = Vertex(corners[k], normal);
        if (k == 0) i = v;
    }
    m_Color = saved;
    Tri(i, i + 1, i + 2);
    Tri(i, i + 2, i + 3);
}

// Six separate quads, with no shared vertices, so that each face keeps its flat normal. Without
// `bottom` the downward face is left out.
void MeshBuilder::Box(const Vec3& centre, const Vec3& size, bool bottom) {
    const Vec3 h = size * 0.5f;
    const Vec3 lo = centre - h, hi = centre + h;
    Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {1, 0, 0});
    Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {-1, 0, 0});
    Quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {0, 1, 0});
    if (bottom)
        Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0});
    Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1});
    Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {0, 0, -1});
}

// The first point lies at angle `turn` and is not repeated at the end. Four sides of radius r
// without a turn give (r,0), (0,r), (-r,0), (0,-r).
std::vector<Vec2> MeshBuilder::Circle(int sides, float radius, float turn) {
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        const float a = turn + kTau * static_cast<float>(i) / static_cast<float>(sides);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

std::vector<Vec2> MeshBuilder::ChamferRect(const Vec2& size, float chamfer) {
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    // Capped at 95% of the shorter half side so that opposite corners can't meet: a 0.2 by 1
    // rectangle with chamfer 0.3 gets 0.095 and keeps a short edge of 0.01.
    const float c = std::min(chamfer, std::min(x, z) * 0.95f);
    if (c <= 0.0f) return {{-x, -z}, {x, -z}, {x, z}, {-x, z}};
    return {{-x + c, -z}, {x - c, -z}, {x, -z + c}, {x, z - c},
            {x - c, z},   {-x + c, z}, {-x, z - c}, {-x, -z + c}};
}

// A fan around the average point, so the outline must be visible from there, as convex ones are.
// The outline's y becomes z. Fewer than three points add nothing.
void MeshBuilder::Flat(const std::vector<Vec2>& outline, float y, bool facingUp) {
    if (outline.size() < 3) return;
    const Vec3 n(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
    const Vec2 c = Centroid(outline);
    const uint32_t centre = Vertex({c.x, y, c.y}, n);
    const auto first = static_cast<uint32_t>(m_Vertices.size());
    for (const Vec2& p : outline) Vertex({p.x, y, p.y}, n);
    const auto count = static_cast<uint32_t>(outline.size());
    for (uint32_t i = 0; i < count; ++i) Tri(centre, first + i, first + (i + 1) % count);
}

void MeshBuilder::Prism(const std::vector<Vec2>& outline, float y0, float y1, float bevel, bool bottom) {
    const std::size_t n = outline.size();
    if (n < 3) return;
    const Vec2 centre = Centroid(outline);
    // The bevel takes its height from the wall, so it must be smaller than the prism's height:
    // from 0 to 0.1 with bevel 0.03, the walls stop at 0.07.
    const float wallTop = bevel > 0.0f ? y1 - bevel : y1;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[(i + 1) % n];
        const Vec2 e = EdgeNormal(a, b, centre);
        Quad({a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, wallTop, b.y}, {a.x, wallTop, a.y}, {e.x, 0.0f, e.y});
    }
    std::vector<Vec2> top = outline;
    if (bevel > 0.0f) {
        // The rim moves in by as much as it rises, which makes a slope of 45 degrees; hence the
        // normal below with equal parts outwards and up.
        top = Inset(outline, bevel);
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2& a = outline[i];
            const Vec2& b = outline[(i + 1) % n];
            const Vec2& c = top[(i + 1) % n];
            const Vec2& d = top[i];
            const Vec2 e = EdgeNormal(a, b, centre);
            Quad({a.x, wallTop, a.y}, {b.x, wallTop, b.y}, {c.x, y1, c.y}, {d.x, y1, d.y},
                 glm::normalize(Vec3(e.x, 1.0f, e.y)));
        }
    }
    Flat(top, y1, true);
    // The underside uses the full outline: only the top rim is bevelled.
    if (bottom) Flat(outline, y0, false);
}

// The chamfer cuts the four upright edges, seen from above, and the bevel softens the top rim. The
// outline is made around the origin and then shifted, as Prism takes its points in place.
void MeshBuilder::ChamferBox(const Vec3& centre, const Vec3& size, float chamfer, float bevel) {
    std::vector<Vec2> outline = ChamferRect({size.x, size.z}, chamfer);
    for (Vec2& p : outline) p += Vec2(centre.x, centre.z);
    Prism(outline, centre.y - size.y * 0.5f, centre.y + size.y * 0.5f, bevel, true);
}

void MeshBuilder::Frustum(const Vec3& a, const Vec3& b, float ra, float rb, int sides, Caps caps, bool smooth,
                          float turn) {
    const Vec3 axis = b - a;
    const float length = glm::length(axis);
    if (length < 1e-6f || sides < 3) return;
    const Vec3 dir = axis / length;
    // One set of directions serves both ends, so the sides run straight from a to b without
    // twisting.
    const Vec3 u = Perpendicular(dir);
    const Vec3 v = glm::cross(dir, u);
    std::vector<Vec3> radial(static_cast<std::size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        const float angle = turn + kTau * static_cast<float>(i) / static_cast<float>(sides);
        radial[static_cast<std::size_t>(i)] = u * std::cos(angle) + v * std::sin(angle);
    }
    for (int i = 0; i < sides; ++i) {
        const Vec3& r0 = radial[static_cast<std::size_t>(i)];
        const Vec3& r1 = radial[static_cast<std::size_t>((i + 1) % sides)];
        const Vec3 p0 = a + r0 * ra, p1 = a + r1 * ra, q0 = b + r0 * rb, q1 = b + r1 * rb;
        // At right angles to the sloping side: with ra 0.33, rb 0.29 and length 0.04 the outward
        // and axial parts are equal, giving 45 degrees. Equal radii leave just the radial part.
        auto slant = [&](const Vec3& r) { return glm::normalize(r * length + dir * (ra - rb)); };
        if (smooth) {
            const uint32_t i0 = Vertex(p0, slant(r0)), i1 = Vertex(p1, slant(r1));
            const uint32_t j0 = Vertex(q0, slant(r0)), j1 = Vertex(q1, slant(r1));
            Tri(i0, i1, j1);
            Tri(i0, j1, j0);
        } else {
            // A flat facet takes the direction halfway between its two edges. Where one end comes
            // to a point, two corners coincide and a single triangle is enough.
            const Vec3 n = slant(glm::normalize(r0 + r1));
            if (rb < 1e-6f) {
                Triangle(p0, p1, q0, n);
            } else if (ra < 1e-6f) {
                Triangle(p0, q1, q0, n);
            } else {
                Quad(p0, p1, q1, q0, n);
            }
        }
    }
    for (int end = 0; end < 2; ++end) {
        // An end with no radius has nothing to close and is skipped even when its cap is asked
        // for.
        const bool closed = caps == Caps::Both || (end == 0 ? caps == Caps::Start : caps == Caps::End);
        if (!closed) continue;
        const float r = end == 0 ? ra : rb;
        if (r < 1e-6f) continue;
        const Vec3 centre = end == 0 ? a : b;
        const Vec3 n = end == 0 ? -dir : dir;
        const uint32_t c = Vertex(centre, n);
        const auto first = static_cast<uint32_t>(m_Vertices.size());
        for (const Vec3& rr : radial) Vertex(centre + rr * r, n);
        for (int i = 0; i < sides; ++i)
            Tri(c, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % sides));
    }
}

void MeshBuilder::Ball(const Vec3& centre, const Vec3& radii, int subdivisions, float jitter, uint32_t seed,
                       bool smooth) {
    // The twelve corners of an icosahedron, put on the unit sphere. Each subdivision splits a face
    // into four, so 0, 1 and 2 rounds give 20, 80 and 320 faces.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : points) p = glm::normalize(p);
    std::vector<std::array<uint32_t, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
        auto middle = [&](uint32_t i, uint32_t j) {
            // The pair is sorted so that both faces at an edge find the same midpoint. Two
            // separate points there would be jittered apart and open a crack. The map lasts for
            // one round, since the next has new edges.
            const auto key = std::minmax(i, j);
            auto it = middles.find(key);
            if (it != middles.end()) return it->second;
            points.push_back(glm::normalize(points[i] + points[j]));
            const auto index = static_cast<uint32_t>(points.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<uint32_t, 3>> next;
        next.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            const uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    std::vector<Vec3> placed(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Maps the hash to -1..1, so a jitter of 0.1 scales a point by 0.9 to 1.1. It goes by
        // point, not by face, so neighbouring faces stay joined.
        const float k =
            1.0f + jitter * (Hash01(seed * 7919u + static_cast<uint32_t>(i) * 104729u) * 2.0f - 1.0f);
        placed[i] = centre + points[i] * radii * k;
    }
    for (const auto& f : faces) {
        const Vec3 &a = placed[f[0]], &b = placed[f[1]], &c = placed[f[2]];
        if (smooth) {
            // Dividing by the radii gives the normal of an ellipsoid, so no radius may be zero.
            // Jitter is not taken into account.
            auto n = [&](uint32_t i) { return glm::normalize(points[i] / radii); };
            const uint32_t i0 = Vertex(a, n(f[0]));
            const uint32_t i1 = Vertex(b, n(f[1]));
            const uint32_t i2 = Vertex(c, n(f[2]));
            Tri(i0, i1, i2);
        } else {
            Vec3 n = glm::normalize(glm::cross(b - a, c - a));
            // The cross product's sign depends on the corner order, so the normal is turned away
            // from the centre when it points inwards.
            if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0.0f) n = -n;
            Triangle(a, b, c, n);
        }
    }
}

// Carries a 2D profile along a path in three steps: a frame for each path point, then the skin
// between neighbouring points, then the end caps. It needs at least two points in both lists, or
// it adds nothing. A closed path or profile must not repeat its first point, as the indices wrap
// round by themselves.
void MeshBuilder::Sweep(const std::vector<Vec2>& profile, const std::vector<Vec3>& path,
                        const SweepOptions& options) {
    const std::size_t n = path.size();
    const std::size_t m = profile.size();
    if (n < 2 || m < 2) return;
    // A frame at every path point: tangent, side (the profile's x) and up (its y).
    std::vector<Vec3> tangent(n), side(n), up(n);
    for (std::size_t k = 0; k < n; ++k) {
        // The tangent runs from the previous point to the next, which halves the turn at a corner;
        // the ends of an open path use their only neighbour. Where the two coincide, the last
        // tangent is kept.
        Vec3 prev = path[k], next = path[k];
        if (options.closedPath) {
            prev = path[(k + n - 1) % n];
            next = path[(k + 1) % n];
        } else {
            if (k > 0) prev = path[k - 1];
            if (k + 1 < n) next = path[k + 1];
        }
        Vec3 d = next - prev;
        tangent[k] = glm::length(d) > 1e-7f ? glm::normalize(d) : (k > 0 ? tangent[k - 1] : Vec3(0, 0, 1));
    }
    // An `up` of zero asks for carried frames. Otherwise the profile is kept upright against `up`,
    // as flat strips need.
    const bool transport = glm::length(options.up) < 1e-6f;
    for (std::size_t k = 0; k < n; ++k) {
        Vec3 s;
        if (transport) {
            // Carried along from the previous frame, so that tubes never twist.
            s = k == 0 ? Perpendicular(tangent[0])
                       : side[k - 1] - tangent[k] * glm::dot(side[k - 1], tangent[k]);
            if (glm::length(s) < 1e-6f) s = Perpendicular(tangent[k]);
        } else {
            // Where the path runs along `up` the cross product vanishes, so any side at right
            // angles has to do.
            s = glm::cross(options.up, tangent[k]);
            if (glm::length(s) < 1e-6f) s = Perpendicular(tangent[k]);
        }
        side[k] = glm::normalize(s);
        up[k] = glm::cross(tangent[k], side[k]);
    }
    const Vec2 centre = Centroid(profile);
    // An open profile has one edge fewer than it has points, and an open path one span fewer; the
    // modulo below wraps only when they are closed.
    const std::size_t edges = options.closedProfile ? m : m - 1;
    const std::size_t spans = options.closedPath ? n : n - 1;
    auto place = [&](std::size_t k, const Vec2& q) { return path[k] + side[k] * q.x + up[k] * q.y; };
    auto lift = [&](std::size_t k, const Vec2& d) { return side[k] * d.x + up[k] * d.y; };
    if (options.smoothProfile) {
        // One ring of vertices per path point, with normals out from the profile's centre.
        std::vector<uint32_t> ring(n * m);
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t i = 0; i < m; ++i) {
                const Vec2 d = profile[i] - centre;
                ring[k * m + i] =
                    Vertex(place(k, profile[i]), lift(k, glm::length(d) > 1e-7f ? glm::normalize(d) : d));
            }
        for (std::size_t k = 0; k < spans; ++k) {
            const std::size_t k1 = (k + 1) % n;
            for (std::size_t i = 0; i < edges; ++i) {
                const std::size_t i1 = (i + 1) % m;
                // ring[k * m + i] is profile point i at path point k, so each quad joins two
                // neighbours on one ring to the same two on the next. Sharing the vertices is what
                // makes the shading round.
                Tri(ring[k * m + i], ring[k * m + i1], ring[k1 * m + i1]);
                Tri(ring[k * m + i], ring[k1 * m + i1], ring[k1 * m + i]);
            }
        }
    } else {
        // Flat faces across the profile, smooth along the path.
        for (std::size_t i = 0; i < edges; ++i) {
            const Vec2& a = profile[i];
            const Vec2& b = profile[(i + 1) % m];
            // For a profile of two points the centre is the edge's own middle, so EdgeNormal's
            // special case applies: a flat strip from (-1,0) to (1,0) faces up, along the frame's
            // up.
            const Vec2 normal = EdgeNormal(a, b, centre);
            // Each profile edge gets its own pair of vertices per path point, so creases between
            // edges stay sharp while neighbouring spans share normals.
            std::vector<uint32_t> strip(n * 2);
            for (std::size_t k = 0; k < n; ++k) {
                strip[k * 2] = Vertex(place(k, a), lift(k, normal));
                strip[k * 2 + 1] = Vertex(place(k, b), lift(k, normal));
            }
            for (std::size_t k = 0; k < spans; ++k) {
                const std::size_t k1 = (k + 1) % n;
                Tri(strip[k * 2], strip[k * 2 + 1], strip[k1 * 2 + 1]);
                Tri(strip[k * 2], strip[k1 * 2 + 1], strip[k1 * 2]);
            }
        }
    }
    // Only an open path has ends, and only a closed profile of three or more points encloses an
    // area to fill. The caps get vertices of their own, with normals along the path.
    if (options.caps && !options.closedPath && options.closedProfile && m >= 3) {
        for (int end = 0; end < 2; ++end) {
            const std::size_t k = end == 0 ? 0 : n - 1;
            const Vec3 normal = end == 0 ? -tangent[k] : tangent[k];
            const uint32_t c = Vertex(place(k, centre), normal);
            const auto first = static_cast<uint32_t>(m_Vertices.size());
            for (const Vec2& q : profile) Vertex(place(k, q), normal);
            for (std::size_t i = 0; i < m; ++i)
                Tri(c, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % m));
        }
    }
}

void MeshBuilder::Tube(const std::vector<Vec3>& path, float radius, int sides, bool closedPath, bool caps) {
    SweepOptions options;
    options.closedPath = closedPath;
    options.smoothProfile = true;
    options.caps = caps;
    // Zero selects the carried frames in Sweep, so a tube can bend in any direction, straight up
    // included.
    options.up = Vec3(0.0f);
    Sweep(Circle(sides, radius), path, options);
}

// Copies the lists and leaves the builder as it was. The index lists are joined in slot order:
// lists of 36 and 24 become submeshes (0, 36) and (36, 24). An unused slot below the highest one
// keeps its empty submesh, so that slot numbers and submesh numbers still agree.
MeshRef MeshBuilder::Build() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = m_Name;
    mesh->vertices = m_Vertices;
    mesh->normals = m_Normals;
    mesh->colors = m_Colors;
    std::size_t total = 0;
    for (const auto& list : m_Indices) total += list.size();
    mesh->indices.reserve(total);
    for (const auto& list : m_Indices) {
        mesh->submeshes.emplace_back(static_cast<uint32_t>(mesh->indices.size()),
                                     static_cast<uint32_t>(list.size()));
        mesh->indices.insert(mesh->indices.end(), list.begin(), list.end());
    }
    // With a single slot the whole index list is the mesh, so no submesh table is kept.
    if (mesh->submeshes.size() <= 1) mesh->submeshes.clear();
    return mesh;
}

}  // namespace ym
