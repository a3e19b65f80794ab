// The yard camera frames the whole yard between the HUD and the booster bar on any screen, as large
// as that band allows, and takes in rails that come later.
#include "yard/YardCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "yard/YardPrefabs.h"

namespace ym {
namespace {

// A screen size in pixels, the parameter that the framing test is repeated for.
struct Screen {
    int width;
    int height;
};

// The tests project points through the camera and compare the pixels they land on with the
// margins. Resize sets the screen, Framing finds the yard camera and Seen measures the extent of
// the projected points. The class takes a Screen parameter for the framing test; the tests further
// down use it under another name without one.
class YardCameraTest : public test::YardTest, public testing::WithParamInterface<Screen> {
protected:
    // Steps one frame after changing the size, so the camera can respond before it is measured.
    // Call it after LoadLevel, when there is a yard to frame.
    void Resize(int width, int height) {
        engine->screen().width = width;
        engine->screen().height = height;
        Step();
    }

    // Where the framed points fall, in pixels.
    struct Extent {
        // Starts inside out, so the first point sets all four edges. With no points at all it
        // stays that way and fails the check that the yard fills the width or the height, so an
        // empty list cannot pass.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    };
    static Extent Seen(const Camera& camera, const std::vector<Vec3>& points) {
        Extent e;
        for (const Vec3& p : points) {
            const Vec3 s = camera.WorldToScreenPoint(p);
            // Checks the depth too, because a point behind the camera can still project to
            // believable x and y values.
            EXPECT_GT(s.z, camera.nearClip());
            e.left = std::min(e.left, s.x);
            e.right = std::max(e.right, s.x);
            e.bottom = std::min(e.bottom, s.y);
            e.top = std::max(e.top, s.y);
        }
        return e;
    }

    // Returns null both when there is no main camera and when that camera has no YardCamera, so
    // callers must check the result.
    YardCamera* Framing() const {
        Camera* camera = Camera::main();
        return camera ? camera->GetComponent<YardCamera>() : nullptr;
    }
};

// Four sidings of three rails here against two of four rails below give yards of different
// proportions to fit into the same screens.
constexpr const char* kWideYard = R"({"sidings": [
    {"id": "A", "rails": 3, "railcars": ["red"]}, {"id": "B", "rails": 3, "railcars": ["blue"]},
    {"id": "C", "rails": 3, "railcars": []}, {"id": "D", "rails": 3, "railcars": ["green"]}]})";
constexpr const char* kDeepYard = R"({"sidings": [
    {"id": "A", "rails": 4, "railcars": ["red"]}, {"id": "B", "rails": 4, "railcars": ["blue"]}]})";

TEST_P(YardCameraTest, EveryYardFillsTheBandBetweenTheHudAndTheBoostersOneWayAndFitsTheOther) {
    const Screen screen = GetParam();
    for (const char* level : {kWideYard, kDeepYard}) {
        ASSERT_TRUE(LoadLevel(level));
        Resize(screen.width, screen.height);
        const YardCamera* framing = Framing();
        ASSERT_NE(framing, nullptr);
        const Camera& camera = *Camera::main();
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        const Extent e = Seen(camera, framing->framedPoints());
        const float side = framing->m_SideMargin * w, band = 0.5f;
        // The margins are fractions of the screen and pixels count up from the bottom, so the top
        // margin is taken from 1. On a screen 1000 high, a top margin of 0.1 would end the band at
        // 900.
        const float bandBottom = framing->m_HudBottom * h, bandTop = (1.0f - framing->m_HudTop) * h;
        EXPECT_GE(e.left, side - band);
        EXPECT_LE(e.right, w - side + band);
        EXPECT_GE(e.bottom, bandBottom - band);
        EXPECT_LE(e.top, bandTop + band);
        // As large as it goes: it touches both sides, or both ends of the band.
        const bool fillsWidth = e.left < side + 1.5f && e.right > w - side - 1.5f;
        // Which direction runs out first depends on the yard's shape and the screen's, so filling
        // either one is enough. Both ends must be reached, which rules out a yard pushed against
        // one edge with room left at the other.
        const bool fillsHeight = e.bottom < bandBottom + 1.5f && e.top > bandTop - 1.5f;
        EXPECT_TRUE(fillsWidth || fillsHeight) << screen.width << "x" << screen.height << ": x " << e.left
                                               << ".." << e.right << ", y " << e.bottom << ".." << e.top;
        // Centred across the screen.
        EXPECT_NEAR(e.left + e.right, w, 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, YardCameraTest,
                         testing::Values(Screen{450, 1000}, Screen{720, 1600}, Screen{1080, 1920},
                                         Screen{390, 844}, Screen{1200, 1200}, Screen{1600, 900}),
                         [](const testing::TestParamInfo<Screen>& param) {
                             // Names a case after its size, such as 450x1000. The name must be
                             // unique and may hold only characters that the test framework
                             // accepts.
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

using YardCameraRailsTest = YardCameraTest;

// The alias gives these tests a suite name of their own, so they run once and not for each screen.
// They have no parameter and must not call GetParam.
TEST_F(YardCameraRailsTest, ANewRailBeyondTheYardIsTakenInAndTheCameraGlidesThere) {
    ASSERT_TRUE(LoadLevel(kWideYard));
    Resize(450, 1000);
    const Camera& camera = *Camera::main();
    // Taken after the resize has been framed, so the distance measured later comes from the new
    // rail and not from the change of screen.
    const Vec3 before = camera.sceneObject().position();
    // A rail laid well to the left of the yard, as the extra-rail pieces are.
    SceneObject* extra = Instantiate(YardPrefabs::StraightRail());
    ASSERT_NE(extra, nullptr);
    extra->setPosition({-16.0f, 0.0f, -6.0f});
    Step();
    // It glides: the first frame after the change moves only part of the way.
    const Vec3 next = camera.sceneObject().position();
    // Gives the glide time to finish, so that the position read next can stand for its end.
    StepSeconds(2.0);
    const Vec3 settled = camera.sceneObject().position();
    EXPECT_GT(glm::distance(before, settled), 1.0f);
    // A camera that jumped would already be at its final place after one frame, and this distance
    // would be zero.
    EXPECT_GT(glm::distance(next, settled), 0.05f);
    // This point lies 0.9 to the left of the rail's own position, so the rail has to be in view
    // beyond its middle.
    const Vec3 far = camera.WorldToScreenPoint({-16.9f, 0.0f, -6.0f});
    EXPECT_GE(far.x, 0.0f);
    EXPECT_GE(far.y, 0.0f);
    // The rest of the yard stays in view too.
    const Vec3 right = camera.WorldToScreenPoint({7.8f, 0.0f, -3.0f});
    // Sliding left alone could bring in the new rail and push this side off the screen; 450 is the
    // right edge set above.
    EXPECT_LE(right.x, 450.0f);
}

// Calls Fit directly, with no level loaded and a camera made by hand, so the result depends on
// nothing but the arguments.
TEST_F(YardCameraRailsTest, FitPutsEveryPointInsideTheBandAtAnyPitch) {
    std::vector<Vec3> points;
    // The box is off centre, with x from -3 to 5, so a fit that simply aimed at the origin would
    // not pass.
    YardCamera::AddBox(points, {-3.0f, 0.0f, -2.0f}, {5.0f, 1.5f, 9.0f});
    engine->screen().width = 600;
    engine->screen().height = 1000;
    SceneObject* object = SceneObject::Create("Eye");
    auto* camera = object->AddComponent<Camera>();
    // The field of view here and the 600 by 1000 screen must agree with the 40 and 0.6 handed to
    // Fit, or the projection would not match the pose.
    camera->setFieldOfView(40.0f);
    for (float pitch : {35.0f, 58.0f, 80.0f}) {
        const YardCamera::Pose pose = YardCamera::Fit(points, pitch, 40.0f, 0.6f, 0.1f, 0.2f, 0.05f);
        object->setPosition(pose.position);
        object->setRotation(pose.rotation);
        const Extent e = Seen(*camera, points);
        // The limits follow from the margins given to Fit: 0.05 of 600 leaves 30 to 570 across,
        // and 0.2 at the bottom and 0.1 at the top of 1000 leave 200 to 900 upwards.
        EXPECT_GE(e.left, 30.0f - 0.5f) << pitch;
        EXPECT_LE(e.right, 570.0f + 0.5f) << pitch;
        EXPECT_GE(e.bottom, 200.0f - 0.5f) << pitch;
        EXPECT_LE(e.top, 900.0f + 0.5f) << pitch;
        // Fitting inside is not enough, since a camera too far away would do that as well. The
        // points must also come within a pixel of both limits in one direction.
        EXPECT_TRUE((e.left < 31.0f && e.right > 569.0f) || (e.bottom < 201.0f && e.top > 899.0f)) << pitch;
    }
}

}  // namespace
}  // namespace ym
