/*
 * Checks that a camera's conversions between world and screen agree with each other and with view
 * edges worked out by hand. Each test builds cameras from a shared table on a 1080 by 2400 screen.
 * Screen points carry the pixel in x and y and the depth in front of the camera in z, and that
 * depth is what makes the conversion reversible. The round trips would miss an error made equally
 * in both directions, which the edge test can catch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

struct CameraCase {
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
};

class CameraTest : public test::EngineTest {
protected:
    // The base SetUp must come first, since the screen size is written into the engine.
    void SetUp() override {
        EngineTest::SetUp();
        engine->screen().width = 1080;
        engine->screen().height = 2400;
    }
    // Sets both the orthographic size and the field of view whatever the mode, so a case only has
    // to choose the mode.
    Camera* MakeCamera(const CameraCase& c) {
        SceneObject* o = SceneObject::Create(c.name);
        o->setPosition(c.position);
        o->setEulerAngles(c.euler);
        Camera* camera = o->AddComponent<Camera>();
        camera->setOrthographic(c.orthographic);
        camera->setOrthographicSize(7.0f);
        camera->setFieldOfView(45.0f);
        return camera;
    }
};

// The edge test picks entries 0 and 2 by index and relies on their being unturned cameras at the
// origin, so new cases belong at the end.
const CameraCase kCameras[] = {
    {"perspective at the origin", false, {0, 0, 0}, {0, 0, 0}},
    {"perspective looking down on the yard", false, {2, 18, -14}, {52, 10, 0}},
    {"orthographic at the origin", true, {0, 0, 0}, {0, 0, 0}},
    {"orthographic tilted", true, {-5, 9, 3}, {30, -40, 12}},
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    const Vec3 offsets[] = {{0, 0, 10}, {3, -2, 25}, {-4, 6, 8}, {0.5f, 0.5f, 100}};
    for (const CameraCase& c : kCameras) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c);
        const SceneObject& o = camera->sceneObject();
        for (const Vec3& offset : offsets) {
            // A point given in the camera's own frame, so that it is in front of it.
            const Vec3 world = o.position() + o.rotation() * offset;
            const Vec3 screen = camera->WorldToScreenPoint(world);
            // z is the distance along the camera's forward axis, not the straight distance to the
            // point: offset (3, -2, 25) must give 25.
            EXPECT_NEAR(screen.z, offset.z, 1e-3f);
            // The tolerance grows with depth, as a small pixel error moves a far point more: 0.01
            // at depth 10, 0.1 at depth 100.
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f * offset.z);
            // The ray through that pixel passes through the point.
            const Ray ray = camera->ScreenPointToRay(Vec2(screen));
            // Projects the point onto the ray to find the distance to travel along it. This holds
            // only for a direction of unit length.
            const float along = glm::dot(world - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 1e-3f * offset.z);
        }
    }
}

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrips) {
    // Takes in the screen's centre and two opposite corners.
    const Vec3 pixels[] = {{540, 1200, 10}, {0, 0, 5}, {1080, 2400, 30}, {100, 2000, 12.5f}};
    for (const CameraCase& c : kCameras) {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera(c);
        for (const Vec3& pixel : pixels) {
            ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(pixel)), pixel,
                       2e-3f * pixel.z + 0.01f);
        }
    }
}

TEST_F(CameraTest, ViewEdgesAreTheScreenEdges) {
    // Perspective: at depth d the view is 2 d tan(fov / 2) tall; orthographic: 2 x size.
    Camera* persp = MakeCamera(kCameras[0]);
    // With a 45 degree vertical view, half the height at depth 10 is 10 x tan(22.5) = 4.14, and
    // the screen's aspect makes half the width 1.86.
    const float halfHeight = 10.0f * std::tan(glm::radians(22.5f));
    const float halfWidth = halfHeight * 1080.0f / 2400.0f;
    ExpectNear(persp->WorldToScreenPoint({halfWidth, halfHeight, 10}), {1080, 2400, 10}, 1e-2f);
    ExpectNear(persp->WorldToScreenPoint({-halfWidth, -halfHeight, 10}), {0, 0, 10}, 1e-2f);

    Camera* ortho = MakeCamera(kCameras[2]);
    // Half the width is 7 x 1080 / 2400 = 3.15. Depth 40 passes through without affecting the
    // pixel.
    ExpectNear(ortho->WorldToScreenPoint({7.0f * 1080 / 2400, 7, 40}), {1080, 2400, 40}, 1e-2f);
    ExpectNear(ortho->WorldToScreenPoint({0, 0, 3}), {540, 1200, 3}, 1e-2f);
}

}  // namespace
}  // namespace ym
