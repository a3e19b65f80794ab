// The generated yard as a whole: from any siding a railcar reaches every other one, whatever the
// number of sidings, and arrives on the rail it was sent to.
#include <gtest/gtest.h>

#include <string>

#include "railcar/Railcar.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

// "S3". (Built by appending: g++ 12 warns falsely about a literal plus a temporary string.)
std::string Id(int i) {
    std::string id = "S";
    id += std::to_string(i);
    return id;
}

class YardLayoutTest : public test::YardTest, public ::testing::WithParamInterface<int> {};

TEST_P(YardLayoutTest, ARailcarVisitsEverySidingInTurnAndComesBack) {
    const int n = GetParam();
    std::string sidings;
    for (int i = 0; i < n; ++i)
        sidings += std::string(i ? ", " : "") + R"({"id": "S)" + std::to_string(i) +
                   R"(", "rails": 2, "locomotive": false)" + (i == 0 ? R"(, "railcars": ["blue"]})" : "}");
    ASSERT_TRUE(LoadLevel(R"({"sidings": [)" + sidings + "]}"));
    Railcar* car = CarAt("S0", 0);
    std::string at = "S0";
    auto visit = [&](const std::string& to) {
        Tap(at);
        ASSERT_EQ(Selection().size(), 1u) << at;
        Tap(to);
        ASSERT_TRUE(StepUntilIdle()) << at << " to " << to;
        ASSERT_EQ(car->railBranch(), Siding(to)) << at << " to " << to;
        // Driven through the whole siding to its head-end rail.
        EXPECT_LT(math::Distance(car->sceneObject().position(), RailAt(to, 0)->sceneObject().position()),
                  1e-3f)
            << at << " to " << to;
        EXPECT_EQ(RailAt(to, 0)->state(), Rail::State::FILLED);
        EXPECT_EQ(RailAt(at, 0)->state(), Rail::State::EMPTY);
        at = to;
    };
    for (int i = 1; i < n; ++i) visit(Id(i));
    if (n > 1) visit("S0");
}

INSTANTIATE_TEST_SUITE_P(Widths, YardLayoutTest, ::testing::Range(2, 8));

}  // namespace
}  // namespace ym
