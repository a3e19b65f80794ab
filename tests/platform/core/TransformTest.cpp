/*
 * Checks how an object's local position, rotation and scale combine with those of its parents into
 * world values, and that reparenting or setting a world position works the local values back out.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

// Compares each component within a tolerance, since rotations bring in rounding.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = test::EngineTest;

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalEulerAngles({0, 90, 0});
    parent->setLocalScale({2, 2, 2});
    SceneObject* child = SceneObject::Create("child", parent);
    child->setLocalPosition({0, 0, 1});
    // Turning (0, 0, 1) by 90 degrees about y gives (1, 0, 0); scaled by 2.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    SceneObject* a = SceneObject::Create("a");
    a->setPosition({5, 0, 0});
    SceneObject* b = SceneObject::Create("b");
    b->setPosition({1, 2, 3});
    // With true the world place is kept and the local value absorbs the difference: on x, 1 - 5 =
    // -4.
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 2, 3});
    ExpectNear(b->localPosition(), {-4, 2, 3});

    SceneObject* c = SceneObject::Create("c");
    c->setLocalPosition({1, 0, 0});
    // With false the local value is kept, so the object jumps in the world: on x, 5 + 1 = 6.
    c->SetParent(a, false);
    ExpectNear(c->position(), {6, 0, 0});

    b->SetParent(nullptr, true);
    ExpectNear(b->position(), {1, 2, 3});
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // The numbers are compared, not the rotations, so 270 must come back as 270 and not as -90.
    const Vec3 cases[] = {{0, 90, 0}, {29.5f, 0, 0}, {0, 270, 0}, {10, 20, 30}};
    for (const Vec3& e : cases) {
        SceneObject* o = SceneObject::Create("o");
        o->setLocalEulerAngles(e);
        ExpectNear(o->localEulerAngles(), e, 1e-3f);
    }
}

TEST_F(TransformTest, SettingWorldPositionUnderARotatedParent) {
    SceneObject* parent = SceneObject::Create("p");
    parent->setLocalEulerAngles({0, 90, 0});
    parent->setLocalPosition({0, 0, 5});
    SceneObject* child = SceneObject::Create("c", parent);
    // Relative to the parent this is (3, 1, 0). Undoing the turn of 90 degrees about y gives a
    // local position of (0, 1, 3).
    child->setPosition({3, 1, 5});
    ExpectNear(child->position(), {3, 1, 5});
    ExpectNear(parent->InverseTransformPoint({3, 1, 5}), child->localPosition());
}

}  // namespace
}  // namespace ym
