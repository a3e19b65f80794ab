/*
 * Runs rigid bodies through frames of exactly one physics step and compares their motion with
 * values worked out by hand. Forces are given before a step and show in the velocity after it; the
 * object's transform then follows the body. Other tests go the opposite way and change the
 * transform, the collider or the components between steps, to see that the body keeps up. Most
 * bodies float without gravity, so that only the push under test moves them.
 */
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"

namespace ym {
namespace {

using RigidbodyTest = test::PhysicsTest;
using ForceMode = Rigidbody::ForceMode;

// Has to equal the fixture's frame length, since the expected values count one step of this length
// per frame.
constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;

// Where a body dropped from rest is after n steps: Bullet takes the velocity first, then the position.
float FallenAfter(int n) {
    // After step k the speed is k g dt, so the path is g dt² (1 + 2 + ... + n). For 50 steps that
    // is 0.003924 x 1275, about 5.003, where the smooth formula g t² / 2 would give 4.905.
    return kG * kDt * kDt * static_cast<float>(n * (n + 1)) * 0.5f;
}

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A unit box with a body of default mass. The expected velocities below take that mass as 1 unless
// a test sets another.
SceneObject* Crate(const std::string& name, const Vec3& at, bool gravity = true) {
    SceneObject* o = SceneObject::Create(name);
    o->setPosition(at);
    o->AddComponent<BoxCollider>();
    o->AddComponent<Rigidbody>()->setUseGravity(gravity);
    return o;
}

TEST_F(RigidbodyTest, BodyFallsUnderGravityAndMovesItsObject) {
    SceneObject* crate = Crate("crate", {1, 10, 2});
    // One second of falling, which should give a speed of 9.81. Damping of any note would miss the
    // tolerance.
    StepPhysics(50);
    ExpectNear(crate->position(), {1, 10 - FallenAfter(50), 2});
    ExpectNear(crate->GetComponent<Rigidbody>()->velocity(), {0, -kG * 50 * kDt, 0});
}

TEST_F(RigidbodyTest, ChildBodyIsPlacedInWorldSpaceUnderATurnedScaledParent) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->setPosition({5, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    parent->setLocalScale({2, 2, 2});
    SceneObject* crate = SceneObject::Create("crate", parent);
    // Under the parent's turn and scale, this puts the crate two units from the parent along world
    // x, so a local position mistaken for a world one would show.
    crate->setLocalPosition({0, 0, 1});
    // The box's centre lies away from the object's origin. That offset, also turned and scaled by
    // the parent, must not end up in the object's position.
    crate->AddComponent<BoxCollider>()->setCenter({0, 1, 0});
    crate->AddComponent<Rigidbody>();
    const Vec3 start = crate->position();
    StepPhysics(10);
    ExpectNear(crate->position(), start - Vec3(0, FallenAfter(10), 0));
    ExpectNear(crate->up(), {0, 1, 0});
}

TEST_F(RigidbodyTest, WithoutGravityOrWhenKinematicItStays) {
    SceneObject* floating = Crate("floating", {0, 0, 0}, false);
    SceneObject* kinematic = Crate("kinematic", {5, 0, 0});
    kinematic->GetComponent<Rigidbody>()->setIsKinematic(true);
    // Gravity is on for this body too, so neither gravity nor an impulse may move it.
    kinematic->GetComponent<Rigidbody>()->AddForce({100, 0, 0}, ForceMode::Impulse);
    StepPhysics(20);
    ExpectNear(floating->position(), {0, 0, 0});
    ExpectNear(kinematic->position(), {5, 0, 0});
}

TEST_F(RigidbodyTest, ForceActsForOneStepAndImpulseAtOnce) {
    SceneObject* pushed = Crate("pushed", {0, 0, 0}, false);
    SceneObject* kicked = Crate("kicked", {0, 0, 10}, false);
    pushed->GetComponent<Rigidbody>()->setMass(2.0f);
    pushed->GetComponent<Rigidbody>()->AddForce({100, 0, 0});
    kicked->GetComponent<Rigidbody>()->AddForce({0, 3, 0}, ForceMode::Impulse);
    // Ten steps, although the force was given once. If it went on acting, the speed would reach 10
    // and not 1.
    StepPhysics(10);
    // 100 N for 0.02 s on 2 kg; an impulse of 3 on 1 kg.
    ExpectNear(pushed->GetComponent<Rigidbody>()->velocity(), {1, 0, 0});
    ExpectNear(kicked->GetComponent<Rigidbody>()->velocity(), {0, 3, 0});
    ExpectNear(kicked->position(), {0, 3 * 10 * kDt, 10});
}

TEST_F(RigidbodyTest, ExplosionPushesAwayNearerFasterAndNothingBeyondItsRadius) {
    SceneObject* nearer = Crate("nearer", {2, 0, 0}, false);
    SceneObject* farther = Crate("farther", {0, 0, -4}, false);
    // Exactly on the radius, where 1 - 6 / 6 leaves no strength.
    SceneObject* beyond = Crate("beyond", {0, 6, 0}, false);
    for (SceneObject* o : {nearer, farther, beyond})
        o->GetComponent<Rigidbody>()->AddExplosionForce(300.0f, {0, 0, 0}, 6.0f);
    // The nearer body gets 300 x (1 - 2/6) = 200, which over 0.02 s gives a speed of 4. The
    // farther one gets 100 and so 2.
    StepPhysics();
    // 300 x (1 - d / 6) for one 0.02 s step on 1 kg.
    ExpectNear(nearer->GetComponent<Rigidbody>()->velocity(), {4, 0, 0});
    ExpectNear(farther->GetComponent<Rigidbody>()->velocity(), {0, 0, -2});
    ExpectNear(beyond->GetComponent<Rigidbody>()->velocity(), {0, 0, 0});
    StepPhysics(10);
    EXPECT_GT(nearer->position().x, 0.5f);
    EXPECT_LT(farther->position().z, -4.2f);
    ExpectNear(beyond->position(), {0, 6, 0});
}

TEST_F(RigidbodyTest, ExplosionAtTheBodysCentrePushesStraightUp) {
    SceneObject* o = Crate("o", {3, 0, 0}, false);
    // Body and explosion share one point, so there is no direction between them and up is used. At
    // distance 0 the strength is the full 5.
    o->GetComponent<Rigidbody>()->AddExplosionForce(5.0f, {3, 0, 0}, 2.0f, 0.0f, ForceMode::Impulse);
    StepPhysics();
    ExpectNear(o->GetComponent<Rigidbody>()->velocity(), {0, 5, 0});
}

TEST_F(RigidbodyTest, UpwardsModifierLiftsTheDirection) {
    SceneObject* o = Crate("o", {1, 0, 0}, false);
    // The last number lowers the point that the direction is taken from by one unit. The push goes
    // along (1, 1, 0), and its strength is 2 x (1 - 1/2) = 1.
    o->GetComponent<Rigidbody>()->AddExplosionForce(2.0f, {0, 0, 0}, 2.0f, 1.0f, ForceMode::Impulse);
    StepPhysics();
    // Strength from the real distance (1 of 2); direction from one unit below the centre.
    ExpectNear(o->GetComponent<Rigidbody>()->velocity(), glm::normalize(Vec3(1, 1, 0)) * 1.0f);
}

TEST_F(RigidbodyTest, BlastingARailcarWhoseColliderWasATriggerWithChildren) {
    // As the game's explosion does it: a trigger railcar with a collider on a child, given a body on
    // the spot, made solid and blasted in the same frame.
    SceneObject* railcar = SceneObject::Create("railcar");
    railcar->setPosition({2, 0, 0});
    auto* collider = railcar->AddComponent<BoxCollider>();
    collider->setIsTrigger(true);
    collider->setSize({1, 1, 3});
    SceneObject* lock = SceneObject::Create("lock", railcar);
    // This solid box lies inside the railcar's. Once the railcar is solid too, the two must not
    // push each other apart.
    lock->AddComponent<BoxCollider>()->setSize({0.8f, 0.8f, 0.8f});
    // Lets physics know the railcar as a trigger without a body before both of these change.
    StepPhysics(3);

    auto* body = railcar->AddComponent<Rigidbody>();
    // The body was added while the collider was still a trigger, so the change to solid has to
    // reach a body that already exists.
    collider->setIsTrigger(false);
    body->setUseGravity(false);
    body->AddExplosionForce(100.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::Impulse);
    StepPhysics();
    // 100 x (1 - 2 / 4) on 1 kg, with no push from its own lock.
    ExpectNear(body->velocity(), {50, 0, 0});
    // A push from the lock could also come late, so the speed is checked again after four more
    // steps. Five steps at 50 move the railcar by 50 x 5 x 0.02 = 5.
    StepPhysics(4);
    ExpectNear(body->velocity(), {50, 0, 0});
    ExpectNear(railcar->position(), {2 + 50 * 5 * kDt, 0, 0});
    ExpectNear(lock->position(), railcar->position());  // children ride along
}

TEST_F(RigidbodyTest, SolidBodiesCollide) {
    SceneObject* floor = SceneObject::Create("floor");
    floor->setPosition({0, -1, 0});
    floor->AddComponent<BoxCollider>()->setSize({10, 1, 10});
    SceneObject* crate = Crate("crate", {0, 1, 0});
    // The floor's top is at -0.5 and the crate is half a unit from centre to bottom, so it rests
    // at y = 0. Three seconds leave ample time to fall one unit and settle.
    StepPhysics(150);
    EXPECT_NEAR(crate->position().y, 0.0f, 0.05f) << "resting on the floor";
    // Long at rest, it still notices that its floor is gone.
    floor->GetComponent<BoxCollider>()->setEnabled(false);
    // Ten steps of free fall are about 0.216. Even from the highest rest allowed above, 0.05, the
    // crate ends below -0.15.
    StepPhysics(10);
    EXPECT_LT(crate->position().y, -0.15f);
}

TEST_F(RigidbodyTest, SettingTheTransformMovesTheBodyAndKeepsItsVelocity) {
    SceneObject* o = Crate("o", {0, 0, 0}, false);
    auto* body = o->GetComponent<Rigidbody>();
    body->setVelocity({1, 0, 0});
    StepPhysics(5);
    ExpectNear(o->position(), {5 * kDt, 0, 0});
    // Also puts x back to 0, so the next five steps must cover the same 0.1 again with the
    // velocity kept.
    o->setPosition({0, 7, 0});
    StepPhysics(5);
    ExpectNear(o->position(), {5 * kDt, 7, 0});
    ExpectNear(body->velocity(), {1, 0, 0});
}

TEST_F(RigidbodyTest, SwitchingTheShapingColliderOffLeavesTheObjectWhereItIs) {
    SceneObject* o = Crate("o", {0, 0, 0}, false);
    // With the box two units above the object, the centre of the shape changes when the collider
    // is switched off or on. The object must not jump by that offset.
    o->GetComponent<BoxCollider>()->setCenter({0, 2, 0});
    StepPhysics(2);
    o->GetComponent<BoxCollider>()->setEnabled(false);
    StepPhysics(2);
    ExpectNear(o->position(), {0, 0, 0});
    o->GetComponent<BoxCollider>()->setEnabled(true);
    StepPhysics(2);
    ExpectNear(o->position(), {0, 0, 0});
}

TEST_F(RigidbodyTest, BodyWithoutColliderGetsADefaultBoxAndNoRayHits) {
    SceneObject* o = SceneObject::Create("bare");
    o->AddComponent<Rigidbody>();
    StepPhysics(10);
    EXPECT_NEAR(o->position().y, -FallenAfter(10), 1e-3f);
    RaycastHit hit;
    // The ray points straight at the body from five units away, well within its length. The
    // default box gives the body a shape, but there is no collider to report.
    EXPECT_FALSE(engine->physics().Raycast({o->position() + Vec3(0, 0, -5), {0, 0, 1}}, 10.0f, hit));
}

TEST_F(RigidbodyTest, DestroyingTheColliderOrTheBodyLeavesTheWorldWhole) {
    SceneObject* a = Crate("a", {0, 0, 0});
    SceneObject* b = Crate("b", {5, 0, 0});
    StepPhysics(2);
    // Each object loses a different half: "a" keeps a body without a collider, "b" a collider
    // without a body. So one of each should be left.
    Destroy(a->GetComponent<BoxCollider>());
    Destroy(b->GetComponent<Rigidbody>());
    StepPhysics(3);
    EXPECT_EQ(engine->physics().colliderCount(), 1u);
    EXPECT_EQ(engine->physics().bodyCount(), 1u);
    EXPECT_LT(a->position().y, -0.01f) << "still falling, on the default box";
    const float bY = b->position().y;
    StepPhysics(3);
    // Exact equality, because without a body nothing may write to the position any more.
    EXPECT_EQ(b->position().y, bY) << "no body: the object stays put";
    Destroy(a);
    Destroy(b);
    StepPhysics();
    EXPECT_EQ(engine->physics().colliderCount(), 0u);
    EXPECT_EQ(engine->physics().bodyCount(), 0u);
}

TEST_F(RigidbodyTest, SameScriptGivesTheSameMotion) {
    auto run = [this]() {
        std::vector<Vec3> out;
        SceneObject* floor = SceneObject::Create("floor");
        floor->setPosition({0, -1, 0});
        floor->AddComponent<BoxCollider>()->setSize({10, 1, 10});
        std::vector<SceneObject*> crates;
        // Each crate is set a little aside from the one below and 0.1 above it, so they bump into
        // each other. Contacts are where a change in order would alter the result.
        for (int i = 0; i < 6; ++i) crates.push_back(Crate("c", {0.3f * i, 1.0f + 1.1f * i, 0.1f * i}));
        for (SceneObject* c : crates) c->GetComponent<Rigidbody>()->AddExplosionForce(400, {0, 0, 0}, 10, 1);
        StepPhysics(60);
        for (SceneObject* c : crates) out.push_back(c->position());
        Destroy(floor);
        for (SceneObject* c : crates) Destroy(c);
        // A step after the destroys, so that the second run starts without the first run's floor
        // and crates.
        StepPhysics();
        return out;
    };
    const std::vector<Vec3> first = run();
    // No tolerance: the same calls in the same order must give the same floats, in a world that
    // has already been used once.
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace ym
