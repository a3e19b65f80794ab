// A railcar's roof stays the right way round on the screen whichever way the railcar stands.
#include <gtest/gtest.h>

#include "elements/ColorSymbol.h"
#include "elements/RailcarBomb.h"
#include "platform/core/SceneObject.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"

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

}  // namespace
}  // namespace ym
