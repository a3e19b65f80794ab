/*
 * Builds the meshes of the barrier, the floor button and the lever switch out of simple solids in
 * a local MeshBuilder. Parts that move (arm, plate, lever) come as meshes of their own, modelled
 * around their own origin so that a clip can turn or shift them. Colour, slot and transform are
 * builder state, so each is set before the shapes it is meant for.
 */
#include "art/BarrierModels.h"

#include "art/MeshBuilder.h"

namespace ym {

namespace {
// The points lever stands a size up from life too.
constexpr float kLever = 1.4f;
}  // namespace

MeshRef BarrierModels::BarrierPost() {
    MeshBuilder b("Barrier post");
    b.setColor(kDark);
    b.ChamferBox({0.0f, 0.05f, 0.0f}, {0.42f, 0.1f, 0.42f}, 0.08f, 0.03f);
    b.setColor(kOffWhite);
    b.Cylinder({0.0f, 0.1f, 0.0f}, {0.0f, 0.78f, 0.0f}, 0.09f, 10);
    b.setColor(kIron);
    // The head spans 0.72 to 0.98, so it hides the pole's end at 0.78; its centre matches
    // ElementClips::kBarrierPivot.
    b.ChamferBox({0.0f, 0.85f, 0.0f}, {0.24f, 0.26f, 0.26f}, 0.04f, 0.03f);
    b.setColor(Vec3(0.95f, 0.22f, 0.18f));
    b.Ball({0.0f, 1.02f, 0.0f}, Vec3(0.07f), 0);
    return b.Build();
}

MeshRef BarrierModels::BarrierArm() {
    MeshBuilder b("Barrier arm");
    constexpr int kStripes = 6;
    constexpr float kStart = 0.12f, kEnd = 2.0f;
    // 1.88 / 6 gives stripes about 0.313 long, laid end to end.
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

MeshRef BarrierModels::ButtonBase() {
    MeshBuilder b("Button base");
    b.setColor(kDark);
    b.Frustum({0.0f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f}, 0.33f, 0.33f, 16, MeshBuilder::Caps::Both);
    b.setColor(Vec3(0.9f, 0.78f, 0.2f));
    b.Frustum({0.0f, 0.1f, 0.0f}, {0.0f, 0.14f, 0.0f}, 0.33f, 0.29f, 16, MeshBuilder::Caps::Both);
    return b.Build();
}

MeshRef BarrierModels::ButtonPlate() {
    MeshBuilder b("Button plate");
    b.setColor(Vec3(0.85f));
    // With the plate at kButtonDown (0.115) its top comes to 0.145, just above the base's 0.14.
    b.Cylinder({0.0f, -0.05f, 0.0f}, {0.0f, 0.01f, 0.0f}, 0.25f, 16);
    b.setColor(Vec3(1.0f));
    b.Frustum({0.0f, 0.01f, 0.0f}, {0.0f, 0.03f, 0.0f}, 0.25f, 0.22f, 16);
    return b.Build();
}

MeshRef BarrierModels::SwitchStand() {
    MeshBuilder b("Switch stand");
    // Stand and lever are both scaled by kLever, so they still fit when it changes.
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kLever));
    b.setColor(kDark);
    b.ChamferBox({0.0f, 0.03f, 0.0f}, {0.52f, 0.06f, 0.64f}, 0.08f);
    b.setColor(kIron);
    b.ChamferBox({0.0f, 0.15f, 0.0f}, {0.3f, 0.18f, 0.46f}, 0.05f, 0.03f);
    b.setColor(kBrass);
    b.Cylinder({-0.16f, 0.24f, 0.0f}, {0.16f, 0.24f, 0.0f}, 0.045f, 8);
    return b.Build();
}

MeshRef BarrierModels::SwitchLever() {
    MeshBuilder b("Switch lever");
    b.setTransform(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(kLever));
    b.setSlot(0);
    b.Ball({0.0f, 0.66f, 0.0f}, Vec3(0.085f), 1);
    b.setSlot(1);
    // The rod ends at 0.6, inside the knob, whose underside is at 0.575.
    b.Cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.0f}, 0.032f, 6);
    b.Box({0.0f, 0.02f, 0.0f}, {0.14f, 0.1f, 0.1f});
    return b.Build();
}

}  // namespace ym
