/*
 * Checks the light matrix of the shadow map against one fixed camera that looks down at the
 * ground. The fixture sets up that camera, Footprint() finds the ground points seen at the
 * screen's corners, and Clip() carries points through a matrix. The tests then ask that the
 * footprint lies inside the map and fills it well, that depth orders points along the light, and
 * that the texture matrix agrees with the clip matrix.
 */
#include "platform/sdl/ShadowMap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

class ShadowMapFitTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->screen() = {450, 1000};
        SceneObject* eye = SceneObject::Create("Main Camera");
        eye->setPosition({0.0f, 18.0f, -9.0f});
        eye->setRotation(math::Euler(60.0f, 0.0f, 0.0f));
        camera = eye->AddComponent<Camera>();
        camera->setFieldOfView(40.0f);
    }
    // Where the screen's corners see the ground.
    std::vector<Vec3> Footprint() const {
        std::vector<Vec3> points;
        for (Vec2 corner : {Vec2(0, 0), Vec2(450, 0), Vec2(0, 1000), Vec2(450, 1000)}) {
            const Ray ray = camera->ScreenPointToRay(corner);
            // Solves origin.y + t * direction.y = 0 for t: from a height of 18 with direction.y at
            // -0.9, t is 20. The camera's pitch keeps direction.y negative; a level ray would
            // divide by zero.
            points.push_back(ray.GetPoint(-ray.origin.y / ray.direction.y));
        }
        return points;
    }
    Camera* camera = nullptr;
};

Vec3 Clip(const Mat4& m, const Vec3& p) {
    const Vec4 c = m * Vec4(p, 1.0f);
    return Vec3(c) / c.w;
}

TEST_F(ShadowMapFitTest, CoversWhatTheCameraSeesOfTheGroundAndSpendsTheMapOnIt) {
    const Vec3 sun = glm::normalize(Vec3(-0.4f, -1.0f, 0.5f));
    const Mat4 light = ShadowMap::Fit(*camera, sun, {-4.0f, 0.0f, -2.0f}, {4.0f, 1.5f, 10.0f}, 0.0f);
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : Footprint()) {
        const Vec3 c = Clip(light, p);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(c[axis], -1.0f) << "axis " << axis;
            EXPECT_LE(c[axis], 1.0f) << "axis " << axis;
        }
        lo = glm::min(lo, Vec2(c));
        hi = glm::max(hi, Vec2(c));
    }
    // Tight: the footprint spans most of the map both ways.
    EXPECT_GT(hi.x - lo.x, 1.5f);
    // Clip space is 2 units across, so 1.5 asks for three quarters of the map.
    EXPECT_GT(hi.y - lo.y, 1.5f);
}

TEST_F(ShadowMapFitTest, DepthGrowsAlongTheLightAndCastersAboveAreKept) {
    const Vec3 sun(0.0f, -1.0f, 0.0f);
    // A tall caster: its top is far above what the camera sees of the ground.
    const Mat4 light = ShadowMap::Fit(*camera, sun, {-1.0f, 0.0f, 3.0f}, {1.0f, 30.0f, 5.0f}, 0.0f);
    // The two points differ only in height, so under this sun only depth may tell them apart; the
    // top, nearer the light, gets the smaller z.
    const Vec3 top = Clip(light, {0.0f, 30.0f, 4.0f});
    const Vec3 foot = Clip(light, {0.0f, 0.0f, 4.0f});
    EXPECT_GE(top.z, -1.0f);
    EXPECT_LT(top.z, foot.z);
    EXPECT_LE(foot.z, 1.0f);
}

TEST_F(ShadowMapFitTest, TextureMatrixMapsClipSpaceToZeroToOne) {
    const Mat4 light = ShadowMap::Fit(*camera, Vec3(0.3f, -1.0f, 0.2f), Vec3(1.0f), Vec3(-1.0f), 0.0f);
    const Mat4 texture = ShadowMap::TextureMatrix(light);
    for (const Vec3& p : Footprint()) {
        const Vec3 c = Clip(light, p);
        const Vec3 t = Clip(texture, p);
        EXPECT_NEAR(t.x, c.x * 0.5f + 0.5f, 1e-5f);
        EXPECT_NEAR(t.y, c.y * 0.5f + 0.5f, 1e-5f);
        EXPECT_NEAR(t.z, c.z * 0.5f + 0.5f, 1e-5f);
    }
}

}  // namespace
}  // namespace ym
