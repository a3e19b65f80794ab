#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace ym {

// Builds the yard's low-poly models in code: boxes, prisms, cylinders, cones, faceted balls and
// shapes swept along paths, each placed by the current transform, painted with the current vertex
// colour and put in the current material slot. Faces are flat shaded unless asked otherwise, which
// is what gives the models their clean, faceted look. Every triangle is wound to face the side its
// normals point to, whatever the transform (mirrors included). Building allocates; meshes are made
// once, when a level or the art is set up.
class MeshBuilder {
public:
    // The same number in [0, 1] for the same seed: the variation of generated models (shades,
    // jitter, where trees stand) that comes out alike every time.
    static float Hash01(uint32_t seed);

    // Which ends of a cylinder or cone are closed.
    enum class Caps { None, Start, End, Both };

    struct SweepOptions {
        bool closedProfile = true;   // the profile's last point joins its first
        bool closedPath = false;     // the path is a loop (chain links, rings)
        bool smoothProfile = false;  // normals round the profile (tubes) instead of flat per edge
        bool caps = false;           // close both ends of an open path
        Vec3 up{0.0f, 1.0f, 0.0f};   // the profile's y axis leans towards this
    };

    explicit MeshBuilder(std::string name);

    // What follows goes to material slot `slot` (0 when never set).
    void setSlot(int slot) { m_Slot = slot < 0 ? 0 : slot; }
    int slot() const { return m_Slot; }
    // The vertex colour of what follows; the renderer multiplies it with the material's colour.
    void setColor(const Vec4& color) { m_Color = color; }
    void setColor(const Vec3& color) { m_Color = Vec4(color, 1.0f); }
    const Vec4& color() const { return m_Color; }
    // Places what follows (identity when never set).
    void setTransform(const Mat4& transform);
    void setTransform(const Vec3& position, const Quat& rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f),
                      const Vec3& scale = Vec3(1.0f));
    const Mat4& transform() const { return m_Transform; }
    void ResetTransform() { setTransform(Mat4(1.0f)); }

    // A box, axis aligned in the current frame; `bottom` false leaves out its underside (for what
    // lies on the ground and is never seen from below).
    void Box(const Vec3& centre, const Vec3& size, bool bottom = true);
    // A box whose four upright edges are cut at 45 degrees by `chamfer` and whose top edges are
    // bevelled inwards by `bevel` (0 for none).
    void ChamferBox(const Vec3& centre, const Vec3& size, float chamfer, float bevel = 0.0f);
    // An upright prism over a flat outline (x, z; any winding; star-shaped about its centroid),
    // from y0 to y1, the top edge bevelled inwards by `bevel`. `bottom` closes its underside too.
    void Prism(const std::vector<Vec2>& outline, float y0, float y1, float bevel = 0.0f, bool bottom = false);
    // A flat polygon at height y facing up (or down), fanned from its centroid.
    void Flat(const std::vector<Vec2>& outline, float y, bool facingUp = true);
    // A cylinder or cone frustum from a (radius ra) to b (radius rb). Ends nobody sees (inside
    // another part, the inner face of a wheel) are best left open: every face costs.
    void Frustum(const Vec3& a, const Vec3& b, float ra, float rb, int sides, Caps caps = Caps::Both,
                 bool smooth = false, float turn = 0.0f);
    void Cylinder(const Vec3& a, const Vec3& b, float radius, int sides, Caps caps = Caps::Both,
                  bool smooth = false) {
        Frustum(a, b, radius, radius, sides, caps, smooth);
    }
    // A faceted ball: an icosahedron cut `subdivisions` times (0: 20 faces, 1: 80), scaled by
    // `radii`, each corner pushed in or out by up to `jitter` of the radius (seeded, for foliage
    // and rocks).
    void Ball(const Vec3& centre, const Vec3& radii, int subdivisions = 1, float jitter = 0.0f,
              uint32_t seed = 1, bool smooth = false);
    // A profile (x across, y up) swept along a path of points. Flat faces look away from the
    // profile's centre; a profile of one edge faces up (profile y), or right when upright.
    void Sweep(const std::vector<Vec2>& profile, const std::vector<Vec3>& path, const SweepOptions& options);
    // A round tube along a path.
    void Tube(const std::vector<Vec3>& path, float radius, int sides, bool closedPath, bool caps = true);
    // One flat triangle or quad (corners in order round it); `normal` picks the side it faces.
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal);
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal);
    // A quad with a colour of its own at each corner, blended across it.
    void Quad(const Vec3 (&corners)[4], const Vec4 (&colors)[4], const Vec3& normal);

    // Points round a circle in the x-z plane (or any plane: the caller places them).
    static std::vector<Vec2> Circle(int sides, float radius, float turn = 0.0f);
    // A rectangle with its corners cut by `chamfer`.
    static std::vector<Vec2> ChamferRect(const Vec2& size, float chamfer);

    std::size_t vertexCount() const { return m_Vertices.size(); }
    // The finished mesh; slot ranges become its submeshes when more than one slot was used.
    MeshRef Build();

private:
    uint32_t Vertex(const Vec3& local, const Vec3& localNormal);
    void Tri(uint32_t a, uint32_t b, uint32_t c);

    std::string m_Name;
    std::vector<Vec3> m_Vertices;
    std::vector<Vec3> m_Normals;
    std::vector<Vec4> m_Colors;
    std::vector<std::vector<uint32_t>> m_Indices;  // per slot
    int m_Slot = 0;
    Vec4 m_Color{1.0f};
    Mat4 m_Transform{1.0f};
    glm::mat3 m_NormalMatrix{1.0f};
};

}  // namespace ym
