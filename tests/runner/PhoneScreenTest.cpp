// The yard read at phone size: on the widest level, at the screens players hold, the railcars are
// large enough to read and the yard sits in the band between the HUD and the booster bar with no
// field of grass below its lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hud/HudBuilder.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "railcar/Railcar.h"
#include "runner/ScreenRect.h"
#include "support/GameFixture.h"
#include "track/Rail.h"

namespace ym {
namespace {

struct Phone {
    int width;
    int height;
    float smallestRailcar;  // points, at least
};

class PhoneScreenTest : public test::GameTest, public testing::WithParamInterface<Phone> {};

TEST_P(PhoneScreenTest, OnTheWidestLevelEveryRailcarIsLargeAndTheBandHasNoEmptyFoot) {
    const Phone phone = GetParam();
    engine->screen().width = phone.width;
    engine->screen().height = phone.height;
    std::string error;
    ASSERT_TRUE(runner->LoadLevel("49", error)) << error;

    const float w = static_cast<float>(phone.width), h = static_cast<float>(phone.height);
    const float bandTop = h * HudBuilder::kTopReach / Canvas::kReferenceHeight;
    const float bandBottom = h * (1.0f - HudBuilder::kBottomReach / Canvas::kReferenceHeight);

    float smallest = 1e9f;
    int seen = 0;
    for (const Railcar* railcar : FindAll<Railcar>()) {
        ScreenRect rect;
        ASSERT_TRUE(ScreenRect::Of(railcar->m_MeshRenderer->sceneObject(), rect));
        smallest = std::min(smallest, rect.width);
        ++seen;
        // All of it on the screen, and none under the HUD.
        EXPECT_GE(rect.x, 0.0f);
        EXPECT_LE(rect.x + rect.width, w);
        EXPECT_GE(rect.y, bandTop);
        EXPECT_LE(rect.bottom(), bandBottom);
    }
    ASSERT_GT(seen, 20);
    EXPECT_GE(smallest, phone.smallestRailcar);

    // The centre stub is the lowest part of the lead: it ends on the booster bar.
    const Rail* stub = nullptr;
    for (const Rail* rail : FindAll<Rail>())
        if (rail->sceneObject().name() == "Rail centre") stub = rail;
    ASSERT_NE(stub, nullptr);
    ScreenRect lead;
    ASSERT_TRUE(ScreenRect::Of(stub->sceneObject(), lead));
    const float emptyBelow = (bandBottom - lead.bottom()) / (bandBottom - bandTop);
    EXPECT_LE(lead.bottom(), bandBottom + 1.0f);
    EXPECT_LE(emptyBelow, 0.1f);
    RecordProperty("smallestRailcar", std::to_string(smallest));
    RecordProperty("emptyBelowLead", std::to_string(emptyBelow));
}

// The last column is what each screen must reach: 30 points on the common 390x844, the others in
// proportion to the room they have.
INSTANTIATE_TEST_SUITE_P(Phones, PhoneScreenTest,
                         testing::Values(Phone{360, 640, 28.0f}, Phone{390, 844, 30.0f},
                                         Phone{450, 1000, 34.0f}, Phone{1080, 2400, 80.0f},
                                         Phone{1536, 2048, 95.0f}),
                         [](const testing::TestParamInfo<Phone>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

}  // namespace
}  // namespace ym
