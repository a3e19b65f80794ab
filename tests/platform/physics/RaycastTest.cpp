/*
 * Checks what a ray hits, first by calling Physics::Raycast directly and then through whole engine
 * frames in which a queued tap ends in OnTap. The ray tests put boxes in the path of one fixed ray
 * and compare the collider, point and distance found. The tap tests project a world point to the
 * screen with the main camera, queue a tap there and step the engine. The boxes' ContactLog
 * components write to the fixture's log, which Take returns and empties, so each check sees only
 * what came since the last one.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Layers.h"

namespace ym {
namespace {

using test::Log;
using RaycastTest = test::PhysicsTest;

// Starts at z = -10 with a direction of length 1, so a face at z is hit at distance z + 10. A unit
// box at the origin has its front face at -0.5 and is hit at 9.5.
const Ray kAlongZ{{0, 0, -10}, {0, 0, 1}};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(RaycastTest, NearestHitWithPointAndDistance) {
    // Created before the nearer box, so returning the first collider made would fail the test.
    Box("far", {0, 0, 5});
    // Two units deep along z, so its front face is at z = -1, which is 9 from the ray's start.
    SceneObject* near = Trigger("near", {0, 0, 0}, {1, 1, 2});
    RaycastHit hit;
    ASSERT_TRUE(engine->physics().Raycast(kAlongZ, 100.0f, hit)) << "triggers are hit too";
    EXPECT_EQ(&hit.collider->sceneObject(), near);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    ExpectNear(hit.point, {0, 0, -1});

    // Stops 0.1 short of that face. The hit still holds the earlier result, so the next check
    // shows that a miss clears the collider.
    EXPECT_FALSE(engine->physics().Raycast(kAlongZ, 8.9f, hit)) << "nothing within the distance";
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(RaycastTest, TurnedAndScaledBoxesAreHitOnTheirSurface) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->setLocalScale({2, 2, 2});
    SceneObject* o = Box("diamond", {0, 0, 0}, Vec3(1.0f), false, parent);
    o->setEulerAngles({0, 45, 0});
    // A cube of edge 2 turned 45 degrees shows its vertical edge, sqrt(2) in front of its centre.
    RaycastHit hit;
    ASSERT_TRUE(engine->physics().Raycast(kAlongZ, 100.0f, hit));
    // Half the diagonal of a 2 by 2 square is about 1.414, giving a distance near 8.586. Ignoring
    // the turn would give 9, and ignoring the parent's scale about 9.293.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-3f);
}

TEST_F(RaycastTest, CollidersAreHitWhereTheyAreNowNotAsOfTheLastStep) {
    SceneObject* o = Box("moved", {0, 0, 0});
    StepPhysics();
    // No step follows the move. The front face is now at z = 19.5, hence 29.5 below, while the
    // place of the last step would give 9.5.
    o->setPosition({0, 0, 20});
    RaycastHit hit;
    ASSERT_TRUE(engine->physics().Raycast(kAlongZ, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
    o->GetComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(engine->physics().Raycast(kAlongZ, 100.0f, hit));
}

TEST_F(RaycastTest, LayerMaskChoosesWhatIsHit) {
    SceneObject* near = Box("near", {0, 0, 0});
    Box("far", {0, 0, 5});
    near->setLayer(Layers::kIgnoreRaycast);
    RaycastHit hit;
    ASSERT_TRUE(engine->physics().Raycast(kAlongZ, 100.0f, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "far") << "Ignore Raycast is left out by default";
    ASSERT_TRUE(engine->physics().Raycast(kAlongZ, 100.0f, hit, Layers::kAll));
    EXPECT_EQ(hit.collider->sceneObject().name(), "near");
    // Neither box was put on the UI layer, so this mask leaves nothing to hit.
    EXPECT_FALSE(engine->physics().Raycast(kAlongZ, 100.0f, hit, Layers::Mask(Layers::kUI)));
}

// Taps through the whole frame: a main camera, a pick, OnTap.
class TapTest : public test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        SceneObject* eye = SceneObject::Create("camera");
        eye->setTag(Camera::kMainCameraTag);
        eye->setPosition({1, 8, -12});
        // Needs the position set just above, since the direction is the target minus the eye's
        // position.
        eye->setRotation(math::LookRotation(Vec3(0, 0, 2) - eye->position()));
        camera = eye->AddComponent<Camera>();
    }

    // Steps one whole frame after queueing, so the log already holds the outcome when this
    // returns.
    void TapOn(const Vec3& world) {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        engine->input().QueueTap(Vec2(screen.x, screen.y));
        Step();
    }

    Camera* camera = nullptr;
};

TEST_F(TapTest, TheNearerColliderGetsTheTap) {
    // The camera looks down the line through both: "far" is right behind "near".
    SceneObject* near = Box("near", {0, 0, 0});
    // Box has already added one ContactLog. With this one and the disabled one below, the object
    // carries three, of which two may log.
    near->AddComponent<test::ContactLog>()->log = &log;
    auto* off = near->AddComponent<test::ContactLog>();
    off->log = &log;
    off->setEnabled(false);
    // Three units further along the line from the camera through "near", so both centres fall on
    // the same screen point and only depth tells them apart.
    const Vec3 behind =
        near->position() + glm::normalize(near->position() - camera->sceneObject().position()) * 3.0f;
    Box("far", behind);
    TapOn(near->position());
    EXPECT_EQ(Take(), (Log{"near:tap", "near:tap"})) << "every enabled component of the nearer one only";
}

TEST_F(TapTest, IgnoreRaycastLetsTheOneBehindHaveIt) {
    SceneObject* near = Box("near", {0, 0, 0});
    near->setLayer(Layers::kIgnoreRaycast);
    const Vec3 behind =
        near->position() + glm::normalize(near->position() - camera->sceneObject().position()) * 3.0f;
    Box("far", behind);
    TapOn(near->position());
    EXPECT_EQ(Take(), (Log{"far:tap"}));
}

TEST_F(TapTest, TapsInTheFirstFrameAndAfterMovesFindCollidersWhereTheyAre) {
    SceneObject* o = Box("siding", {0, 0, 0});
    TapOn({0, 0, 0});
    EXPECT_EQ(Take(), (Log{"siding:tap"})) << "before any physics step";
    o->setPosition({3, 0, 0});
    // The box now spans x from 2.5 to 3.5, so a tap on its old place must find nothing.
    TapOn({0, 0, 0});
    EXPECT_EQ(Take(), Log{});
    TapOn({3, 0, 0});
    EXPECT_EQ(Take(), (Log{"siding:tap"}));
}

TEST_F(TapTest, TwoTapsQueuedWithinOneFrameReachBothColliders) {
    // A slow frame on a phone lets two quick taps arrive before the next input step.
    Box("A", {-3, 0, 0});
    Box("B", {3, 0, 0});
    // Queues directly instead of using TapOn, which would step a frame after each tap and keep the
    // two from waiting together.
    for (const Vec3 at : {Vec3(-3, 0, 0), Vec3(3, 0, 0)}) {
        const Vec3 screen = camera->WorldToScreenPoint(at);
        engine->input().QueueTap(Vec2(screen.x, screen.y));
    }
    Step();
    EXPECT_EQ(Take(), (Log{"A:tap"}));
    Step();
    EXPECT_EQ(Take(), (Log{"B:tap"})) << "the second tap is picked at its own place a frame later";
}

}  // namespace
}  // namespace ym
