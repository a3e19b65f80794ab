// A railcar's roof stays square to the screen whichever way the railcar stands.
#include <gtest/gtest.h>

#include <cmath>

#include "elements/ColorSymbol.h"
#include "elements/RailcarBomb.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "profile/User.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/SupportRails.h"

namespace ym {
namespace {

using RailcarRoofTest = test::ElementTest;

// Out of one siding backwards and into the next one backwards: the railcar stands reversed. Its
// colour's symbol must still point the way the colour's does (cyan's triangle down, not green's up)
// and what it carries must stay on the roof's far half, beside the symbol.
TEST_F(RailcarRoofTest, ARailcarStandingReversedKeepsItsSymbolUprightAndItsBombBesideIt) {
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "railcars": ["green", {"color": "cyan", "bomb": 9}]},
        {"id": "B", "rails": 3, "railcars": []},
        {"id": "C", "rails": 3, "railcars": ["red"]}]})");
    Railcar* cyan = Car("Railcar A1");
    const ColorSymbol* mark = cyan->m_CarryPoint->GetComponentInChildren<ColorSymbol>();
    ASSERT_NE(mark, nullptr);
    const SceneObject* symbol = &mark->sceneObject();
    const SceneObject* fuse = cyan->bomb()->m_Fire.get();
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const Vec3 at = cyan->sceneObject().position();
        EXPECT_GT(symbol->forward().z, 0.999f) << "the symbol points up the screen";
        EXPECT_LT(symbol->position().z, at.z - 0.2f) << "on the near half of the roof";
        EXPECT_GT(fuse->position().z, at.z + 0.2f) << "the bomb on the far half";
    };
    check("at the start");
    Tap("A");
    Tap("B");
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(Cars("B").size(), 1u);
    ASSERT_LT(cyan->sceneObject().forward().z, -0.999f) << "the railcar stands reversed";
    check("standing reversed");
}

// On the extra-rail booster's piece, laid along the lead below the yard, a railcar stands sideways;
// its symbol still points up the screen.
TEST_F(RailcarRoofTest, ARailcarStandingSidewaysOnABoosterPieceKeepsItsSymbolUpright) {
    User::data().rail = 1;
    LoadYard(R"({"sidings": [
        {"id": "A", "rails": 3, "railcars": ["green", "cyan"]},
        {"id": "B", "rails": 3, "railcars": ["red"]}]})");
    Railcar* cyan = Car("Railcar A1");
    const SceneObject& symbol = cyan->m_CarryPoint->GetComponentInChildren<ColorSymbol>()->sceneObject();
    Booster("rail");
    ASSERT_TRUE(WaitIdle());
    const SupportRails* piece = FindFirst<SupportRails>();
    ASSERT_NE(piece, nullptr);
    Tap("A");
    TapBranch(piece->railBranch());
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(cyan->railBranch(), piece->railBranch());
    ASSERT_GT(std::abs(cyan->sceneObject().forward().x), 0.999f) << "the railcar stands sideways";
    EXPECT_GT(symbol.forward().z, 0.999f);
}

}  // namespace
}  // namespace ym
