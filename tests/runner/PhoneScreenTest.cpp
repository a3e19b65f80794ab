// The yard read at phone size: on the widest level, at the screens players hold, the railcars are
// large enough to read and the yard sits in the band between the HUD and the booster bar with no
// field of grass below its lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "elements/Barrier.h"
#include "elements/ButtonBarrier.h"
#include "elements/Firework.h"
#include "elements/Passenger.h"
#include "elements/Switch.h"
#include "hud/HudBuilder.h"
#include "platform/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "railcar/Railcar.h"
#include "runner/ScreenRect.h"
#include "support/GameFixture.h"
#include "support/TempFiles.h"
#include "track/Rail.h"
#include "yard/GameSetup.h"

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

// A won level's fireworks burst over the yard, in the band, not up under the HUD.
TEST(PhoneFireworksTest, BurstOverTheYardBelowTheHudOnEveryScreen) {
    const std::filesystem::path file = test::TempPath("Fireworks.json");
    std::string sidings;
    for (char id = 'A'; id <= 'G'; ++id)
        sidings += std::string(sidings.empty() ? "" : ", ") + R"({"id": ")" + id +
                   R"(", "rails": 5, "railcars": ["red"]})";
    std::ofstream(file) << R"({"firework": true, "sidings": [)" + sidings + "]}";
    for (const auto& [width, height] : {std::pair{390, 844}, std::pair{1080, 2400}, std::pair{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        EngineOptions options;
        options.screenWidth = width;
        options.screenHeight = height;
        Engine engine(options);
        engine.log().setEcho(false);
        GameSetup::Install(engine);
        ScriptRunner runner(engine, {});
        std::string error;
        ASSERT_TRUE(runner.LoadLevel(file.string(), error)) << error;
        const Firework* firework = FindFirst<Firework>(true);
        ASSERT_NE(firework, nullptr);
        const float h = static_cast<float>(height);
        const float bandTop = h * (1.0f - HudBuilder::kTopReach / Canvas::kReferenceHeight);
        const SceneObject& root = firework->sceneObject();
        ASSERT_GT(root.childCount(), 0);
        for (int i = 0; i < root.childCount(); ++i) {
            const Vec3 seen = Camera::main()->WorldToScreenPoint(root.GetChild(i)->position());
            EXPECT_LT(seen.y, bandTop * 0.9f) << root.GetChild(i)->name();
            EXPECT_GT(seen.y, h * HudBuilder::kBottomReach / Canvas::kReferenceHeight);
        }
    }
    std::filesystem::remove(file);
}

// What the player must spot in the yard, on the common phone: a barrier's boom, a floor button's
// plate and a lever switch's lever, each at least 16 points across however it lies, and the symbol
// on a passenger's badge (whose shapes stand apart by their outline at that size, see the art's
// tests).
enum class Part { BarrierBoom, ButtonPlate, Lever, BadgeSymbol };

struct TrackElement {
    const char* level;
    Part part;
    const char* name;
    float points = 16.0f;  // across, at least
};

class TrackElementSizeTest : public test::GameTest, public testing::WithParamInterface<TrackElement> {
protected:
    static std::vector<const SceneObject*> Parts(Part part) {
        std::vector<const SceneObject*> parts;
        auto add = [&](const SceneObject* o) {
            if (o) parts.push_back(o);
        };
        switch (part) {
            case Part::BarrierBoom:
                for (const Barrier* b : FindAll<Barrier>()) add(b->sceneObject().FindChild("Arm"));
                break;
            case Part::ButtonPlate:
                for (const ButtonBarrier* b : FindAll<ButtonBarrier>())
                    add(b->sceneObject().FindChild("Plate"));
                break;
            case Part::Lever:
                for (const Switch* s : FindAll<Switch>()) add(s->m_Switch.get());
                break;
            case Part::BadgeSymbol:
                for (const Passenger* p : FindAll<Passenger>())
                    add(p->sceneObject().FindChild("Body/Badge/Symbol"));
                break;
        }
        return parts;
    }
};

TEST_P(TrackElementSizeTest, IsLargeEnoughToSpotOnA390x844Screen) {
    engine->screen().width = 390;
    engine->screen().height = 844;
    std::string error;
    ASSERT_TRUE(runner->LoadLevel(GetParam().level, error)) << error;
    const std::vector<const SceneObject*> parts = Parts(GetParam().part);
    ASSERT_FALSE(parts.empty());
    for (const SceneObject* part : parts) {
        ScreenRect rect;
        ASSERT_TRUE(ScreenRect::Of(*part, rect)) << part->name();
        EXPECT_GE(std::min(rect.width, rect.height), GetParam().points)
            << part->parent()->name() << ": " << rect.width << " x " << rect.height << " points";
    }
}

INSTANTIATE_TEST_SUITE_P(Elements, TrackElementSizeTest,
                         testing::Values(TrackElement{"49", Part::BarrierBoom, "Level49Barrier"},
                                         TrackElement{"49", Part::ButtonPlate, "Level49Button"},
                                         TrackElement{"49", Part::BadgeSymbol, "Level49Badge", 15.0f},
                                         TrackElement{"21", Part::Lever, "Level21Lever"},
                                         TrackElement{"21", Part::BarrierBoom, "Level21Barrier"}),
                         [](const testing::TestParamInfo<TrackElement>& param) {
                             return std::string(param.param.name);
                         });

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
