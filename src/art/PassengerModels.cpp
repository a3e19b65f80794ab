/*
 * Builds small figures and discs from boxes, balls and cylinders, each function filling a builder
 * of its own and returning the finished mesh. Slot and colour hold until they are set again, so
 * the order of the calls decides which material and shade a part gets.
 */
#include "art/PassengerModels.h"

#include "art/MeshBuilder.h"

namespace ym {

MeshRef PassengerModels::PassengerBody() {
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
    // The body has this arm only; PassengerArm repeats its size and shade, so change both
    // together.
    b.Box({-0.235f, 0.55f, 0.0f}, {0.09f, 0.32f, 0.11f});
    b.Box({0.0f, 0.36f, 0.0f}, {0.4f, 0.04f, 0.26f});
    return b.Build();
}

MeshRef PassengerModels::PassengerHead() {
    MeshBuilder b("Passenger head");
    b.setSlot(0);
    b.Ball({0.0f, 0.0f, 0.0f}, {0.15f, 0.16f, 0.15f}, 1);
    b.Cylinder({0.0f, -0.17f, 0.0f}, {0.0f, -0.1f, 0.0f}, 0.06f, 8, MeshBuilder::Caps::None);
    b.setSlot(1);
    // The hair reaches z 0.133 in front, short of the skin's 0.15, which leaves the face bare.
    b.Ball({0.0f, 0.055f, -0.025f}, {0.158f, 0.125f, 0.158f}, 1);
    return b.Build();
}

MeshRef PassengerModels::PassengerArm() {
    MeshBuilder b("Passenger arm");
    b.setColor(Vec3(0.88f));
    // The top lies at y 0, so turning the mesh about its origin swings the arm from the shoulder.
    b.Box({0.0f, -0.16f, 0.0f}, {0.09f, 0.32f, 0.11f});
    return b.Build();
}

MeshRef PassengerModels::Badge() {
    MeshBuilder b("Badge");
    b.Cylinder({0.0f, -0.03f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.21f, 16);
    return b.Build();
}

MeshRef PassengerModels::Coin() {
    MeshBuilder b("Coin");
    b.setColor(Vec3(1.0f));
    b.Cylinder({0.0f, 0.0f, -0.05f}, {0.0f, 0.0f, 0.05f}, 0.34f, 18);
    b.setColor(Vec3(0.84f, 0.8f, 0.72f));
    // Longer than the outer disc, so it stands 0.012 proud of both faces instead of sharing their
    // plane.
    b.Cylinder({0.0f, 0.0f, -0.062f}, {0.0f, 0.0f, 0.062f}, 0.24f, 18);
    b.setColor(Vec3(1.0f, 0.98f, 0.9f));
    for (float z : {-0.07f, 0.07f}) b.Box({0.0f, 0.0f, z}, {0.07f, 0.26f, 0.02f});
    return b.Build();
}

}  // namespace ym
