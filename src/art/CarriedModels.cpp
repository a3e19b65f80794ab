/*
 * Models the key, the padlock's parts and the bomb with its spark and clock, each as a separate
 * mesh around its own origin. Every method sets a transform scaled by kCarried first, since the
 * builder applies it as vertices are added, so the measures below are unscaled. The front is -z:
 * whatever should show on a face gets the smaller z. Shackle, spark and clock hand are kept apart
 * from their bodies so that they can move alone.
 */
#include "art/CarriedModels.h"

#include <cmath>
#include <vector>

#include "art/MeshBuilder.h"
#include "art/YardArt.h"

namespace ym {

namespace {
// What railcars carry (locks, keys, bombs) is drawn larger than life, to read on a phone.
constexpr float kCarried = YardArt::kCarriedScale;
}  // namespace

// Both copies of the key follow the same bow path; `grow` thickens the tube and the bars around
// it. At 1.45 the tube's radius goes from 0.04 to 0.058 and the shaft's height from 0.36 to 0.378,
// which leaves an even rim. With `details` on, the builder's colour is left at the bit's grey, so
// the caller sets it again before adding more.
void CarriedModels::AddKeyShape(MeshBuilder& b, float grow, float z, bool details) {
    std::vector<Vec3> ring;
    // Twelve points without repeating the first: the closed tube joins the last one back to it.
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

MeshRef CarriedModels::Key() {
    MeshBuilder b("Key");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.setSlot(0);
    b.setColor(Vec3(1.0f));
    AddKeyShape(b, 1.0f, 0.0f, true);
    // A white key a size up behind it: a rim that keeps the key apart from a roof of its colour.
    b.setSlot(1);
    b.setColor(Vec3(1.0f));
    // The rim's shaft starts at z = 0 and the key's at -0.035, so the key stays in front and the
    // white shows only around it.
    AddKeyShape(b, 1.45f, 0.035f, false);
    return b.Build();
}

MeshRef CarriedModels::LockBody() {
    MeshBuilder b("Lock body");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.setColor(Vec3(1.0f));
    b.ChamferBox({0.0f, 0.0f, 0.0f}, {0.56f, 0.44f, 0.26f}, 0.07f, 0.04f);
    b.setColor(Vec3(0.8f));
    b.ChamferBox({0.0f, -0.215f, 0.0f}, {0.5f, 0.03f, 0.22f}, 0.06f);
    return b.Build();
}

MeshRef CarriedModels::LockShackle() {
    MeshBuilder b("Lock shackle");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    std::vector<Vec3> path = {{-0.16f, -0.08f, 0.0f}, {-0.16f, 0.08f, 0.0f}};
    // The arc runs from left to right over the top, and i = 4 gives its peak (0, 0.24). Steps 0
    // and 8 are left out because they are the tops of the legs, already in the path.
    for (int i = 1; i < 8; ++i) {
        const float a = kPi - kPi * static_cast<float>(i) / 8.0f;
        path.push_back({0.16f * std::cos(a), 0.08f + 0.16f * std::sin(a), 0.0f});
    }
    path.push_back({0.16f, 0.08f, 0.0f});
    path.push_back({0.16f, -0.08f, 0.0f});
    b.Tube(path, 0.048f, 8, false);
    return b.Build();
}

MeshRef CarriedModels::Keyhole() {
    MeshBuilder b("Keyhole");
    // Made flat facing up, then stood up to face the front (-z).
    b.setTransform(Vec3(0.0f), math::Euler(-90.0f, 0.0f, 0.0f), Vec3(kCarried));
    std::vector<Vec2> circle = MeshBuilder::Circle(12, 0.055f);
    // Shifted, the circle spans -0.09 to 0.02 and overlaps the wedge that starts at -0.02, so the
    // two read as one hole.
    for (Vec2& p : circle) p.y -= 0.035f;
    b.Flat(circle, 0.0f);
    b.Flat({{-0.025f, -0.02f}, {0.025f, -0.02f}, {0.045f, 0.1f}, {-0.045f, 0.1f}}, 0.0f);
    return b.Build();
}

MeshRef CarriedModels::BombBody() {
    MeshBuilder b("Bomb");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.setColor(Vec3(0.17f, 0.17f, 0.21f));
    b.Ball({0.0f, 0.0f, 0.0f}, Vec3(0.3f), 1);
    b.setColor(Vec3(0.62f, 0.64f, 0.72f));
    // The highlight's centre is about 0.27 from the middle of the 0.3 ball, so it is half sunk and
    // shows as a glint on the front.
    b.Ball({-0.12f, 0.13f, -0.2f}, Vec3(0.065f, 0.05f, 0.05f), 0);
    b.setColor(kIron);
    b.Cylinder({0.0f, 0.24f, 0.0f}, {0.0f, 0.35f, 0.0f}, 0.1f, 10);
    b.setColor(Vec3(0.62f, 0.5f, 0.34f));
    b.Tube({{0.0f, 0.34f, 0.0f}, {0.02f, 0.4f, 0.0f}, {0.055f, 0.44f, 0.0f}, {0.07f, 0.47f, 0.0f}}, 0.025f, 6,
           false);
    return b.Build();
}

MeshRef CarriedModels::BombSpark() {
    MeshBuilder b("Fuse spark");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.Ball({0.0f, 0.0f, 0.0f}, Vec3(0.06f), 0);
    const Vec3 directions[] = {
        {0, 1, 0},           {0.8f, 0.5f, 0},     {-0.8f, 0.5f, 0},      {0, 0.5f, 0.8f},
        {0, 0.5f, -0.8f},    {0.6f, -0.3f, 0.6f}, {-0.6f, -0.3f, -0.6f}, {0.6f, -0.3f, -0.6f},
        {-0.6f, -0.3f, 0.6f}};
    // The directions differ in length, so they are normalised to make the spikes equal. Each
    // starts at the centre and reaches 0.15, of which 0.09 stands out of the 0.06 ball.
    for (const Vec3& d : directions) b.Frustum(Vec3(0.0f), glm::normalize(d) * 0.15f, 0.035f, 0.0f, 4);
    return b.Build();
}

MeshRef CarriedModels::BombClock() {
    MeshBuilder b("Clock");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.setColor(Vec3(0.86f, 0.2f, 0.18f));
    b.Cylinder({0.0f, 0.0f, 0.04f}, {0.0f, 0.0f, -0.02f}, 0.15f, 16);
    b.setColor(kOffWhite);
    b.Cylinder({0.0f, 0.0f, -0.02f}, {0.0f, 0.0f, -0.03f}, 0.12f, 16);
    b.setColor(kDark);
    for (int i = 0; i < 4; ++i) {
        const float a = kTau * static_cast<float>(i) / 4.0f;
        // The marks reach from z = -0.03, the dial's face, to -0.04, so they lie on it without
        // sharing a plane with it.
        const Vec3 at(0.095f * std::cos(a), 0.095f * std::sin(a), -0.035f);
        b.Box(at, {0.025f, 0.025f, 0.01f});
    }
    b.Box({0.028f, 0.0f, -0.038f}, {0.06f, 0.022f, 0.01f});
    b.setColor(kBrass);
    for (float s : {-1.0f, 1.0f}) b.Ball({s * 0.1f, 0.13f, 0.01f}, Vec3(0.055f), 0);
    b.Box({0.0f, -0.15f, 0.01f}, {0.16f, 0.04f, 0.05f});
    return b.Build();
}

MeshRef CarriedModels::ClockHand() {
    MeshBuilder b("Clock hand");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kCarried));
    b.setColor(kDark);
    // The hand reaches from -0.01 to 0.09, so turning it about its origin leaves a short tail
    // behind the pivot.
    b.Box({0.0f, 0.04f, 0.0f}, {0.02f, 0.1f, 0.01f});
    return b.Build();
}

}  // namespace ym
