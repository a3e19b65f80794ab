#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "elements/Switch.h"
#include "levelfile/LevelParser.h"
#include "platform/core/Find.h"
#include "runner/ScriptRunner.h"
#include "solver/SolverRoutes.h"
#include "support/EngineFixture.h"
#include "support/TempFiles.h"
#include "yard/GameSetup.h"

namespace ym {
namespace {

using Control = SolverRoutes::Control;
using Kind = SolverRoutes::Control::Kind;

LevelData Parse(const std::string& json) {
    std::string error;
    auto level = LevelParser::ParseText(json, "routes.json", error);
    EXPECT_TRUE(level) << error;
    return level ? *level : LevelData{};
}

SolverRoutes Routes(const LevelData& level) {
    SolverRoutes routes;
    std::string error;
    EXPECT_TRUE(routes.Build(level, TrackLayout::Build(level), error)) << error;
    return routes;
}

// Four sidings: the lead is A - A/B - B - B/centre - centre - centre/C - C - C/D - D.
constexpr const char* kFour = R"({
  "sidings": [{"id": "A", "rails": 2}, {"id": "B", "rails": 3}, {"id": "C", "rails": 1}, {"id": "D", "rails": 2}],
  "barriers": [{"color": "red", "at": "A/B"}, {"color": "blue", "at": "centre/C"}, {"color": "green", "at": "D"}],
  "buttons": [{"color": "red", "at": "D"}, {"color": "blue", "at": "A"}, {"color": "green", "at": "B/centre"}],
  "switches": [{"barrier": "red", "at": "A"}, {"barrier": "green", "at": "C/D"}]
})";

TEST(SolverRoutesTest, ARouteHoldsTheBarriersAndControlsAtTheSpotsItCrossesInTheOrderPassed) {
    const SolverRoutes routes = Routes(Parse(kFour));
    const SolverRoutes::Route& ad = routes.Get(0, 3);
    ASSERT_TRUE(ad.exists);
    EXPECT_EQ(ad.barriers, 0b111u);
    // At A the button comes before the switch; then B/centre, C/D and D's end.
    EXPECT_EQ(
        ad.controls,
        (std::vector<Control>{
            {Kind::Button, 1}, {Kind::Switch, 0}, {Kind::Button, 2}, {Kind::Switch, 1}, {Kind::Button, 0}}));
    const SolverRoutes::Route& da = routes.Get(3, 0);
    EXPECT_EQ(da.barriers, 0b111u);
    EXPECT_EQ(
        da.controls,
        (std::vector<Control>{
            {Kind::Button, 0}, {Kind::Switch, 1}, {Kind::Button, 2}, {Kind::Button, 1}, {Kind::Switch, 0}}));
    // B to C crosses the centre piece only.
    EXPECT_EQ(routes.Get(1, 2).barriers, 0b010u);
    EXPECT_EQ(routes.Get(1, 2).controls, (std::vector<Control>{{Kind::Button, 2}}));
    EXPECT_EQ(routes.Get(0, 1).barriers, 0b001u);
    EXPECT_EQ(routes.Get(2, 3).barriers, 0b100u);
    EXPECT_EQ(routes.Get(2, 3).controls, (std::vector<Control>{{Kind::Switch, 1}, {Kind::Button, 0}}));
    // A's end, A/B, B/centre, centre/C, C/D, D's end, and from D's outer rail to its inner one.
    EXPECT_EQ(ad.passages.size(), 7u);
}

TEST(SolverRoutesTest, TheSearchFollowsTheRailcarsRules) {
    const LevelData level = Parse(kFour);
    const TrackLayout layout = TrackLayout::Build(level);
    // Inside siding B, from the rail at the head to the one at the open end: every rail's joint 0
    // faces the open end, so the route starts on the middle rail at the joint that meets the head
    // rail and leaves the target through its far joint.
    const auto& b = layout.sidings[1].rails;
    EXPECT_EQ(SolverRoutes::FindRoute(layout, b[0], b[2]),
              (std::vector<std::pair<int, int>>{{b[1], 1}, {b[1], 0}, {b[2], 1}, {b[2], 0}}));
    // Into a siding the route ends on the target rail: its entry joint, then its far joint.
    const auto& a = layout.sidings[0].rails;
    const auto route = SolverRoutes::FindRoute(layout, b[2], a[0]);
    ASSERT_GE(route.size(), 2u);
    EXPECT_EQ(route[route.size() - 2], std::make_pair(a[0], 0));
    EXPECT_EQ(route.back(), std::make_pair(a[0], 1));
    EXPECT_TRUE(SolverRoutes::FindRoute(layout, b[2], b[2]).empty());
}

// By the number of sidings, so that ctest runs the yards side by side.
class SolverRoutesGameTest : public test::EngineTest, public ::testing::WithParamInterface<int> {};

// The routes against the game: a leading railcar sent from siding to siding throws exactly the
// switches its route lists. Each switch is off at the start and turns on when it is thrown.
TEST_P(SolverRoutesGameTest, TheSwitchesOnARouteAreTheOnesTheLeadingRailcarThrows) {
    GameSetup::Install(*engine);
    ScriptRunner runner(*engine, {});
    const int n = GetParam();
    const std::filesystem::path file = test::TempPath("SolverRoutes" + std::to_string(n) + ".json");
    std::vector<std::string> ids, pieces;
    for (int i = 0; i < n; ++i) ids.push_back(std::string(1, static_cast<char>('A' + i)));
    for (int i = 0; i < n; ++i) {
        if (n % 2 == 0 && i == n / 2) pieces.push_back("centre");
        pieces.push_back(ids[static_cast<std::size_t>(i)]);
    }
    // Every siding's end and every junction of the lead.
    std::vector<std::string> spots = ids;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) spots.push_back(pieces[i] + "/" + pieces[i + 1]);
    for (int from = 0; from < n; ++from) {
        for (int to = 0; to < n; ++to) {
            if (from == to) continue;
            SCOPED_TRACE(std::to_string(n) + " sidings, " + ids[static_cast<std::size_t>(from)] + " to " +
                         ids[static_cast<std::size_t>(to)]);
            // The switches need a barrier: at the end of a siding the move does not touch.
            const int aside = from != 0 && to != 0 ? 0 : (from != 1 && to != 1 ? 1 : 2);
            std::string json = R"({"sidings": [)";
            for (int i = 0; i < n; ++i)
                json += std::string(i ? ", " : "") + R"({"id": ")" + ids[static_cast<std::size_t>(i)] +
                        R"(", "rails": 2)" + (i == from ? R"(, "railcars": ["blue"])" : "") + "}";
            json += R"(], "barriers": [{"color": "red", "at": ")" + ids[static_cast<std::size_t>(aside)] +
                    R"("}], "switches": [)";
            for (std::size_t k = 0; k < spots.size(); ++k)
                json += std::string(k ? ", " : "") + R"({"barrier": "red", "at": ")" + spots[k] + R"("})";
            json += "]}";
            std::ofstream(file) << json;

            const LevelData level = Parse(json);
            const SolverRoutes routes = Routes(level);
            std::string error;
            ASSERT_TRUE(runner.LoadLevel(file.string(), error)) << error;
            ASSERT_TRUE(
                runner.RunAction({ScriptAction::Kind::Tap, ids[static_cast<std::size_t>(from)], 0.0}, error));
            ASSERT_TRUE(
                runner.RunAction({ScriptAction::Kind::Tap, ids[static_cast<std::size_t>(to)], 0.0}, error));
            ASSERT_TRUE(runner.WaitIdle());
            const std::vector<Switch*> switches = FindAll<Switch>();
            ASSERT_EQ(switches.size(), spots.size());
            const auto& controls = routes.Get(from, to).controls;
            for (std::size_t k = 0; k < spots.size(); ++k) {
                const bool listed = std::find(controls.begin(), controls.end(),
                                              Control{Kind::Switch, static_cast<int>(k)}) != controls.end();
                EXPECT_EQ(switches[k]->state() == Switch::State::ON, listed) << "the switch at " << spots[k];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sidings, SolverRoutesGameTest, ::testing::Range(3, 8),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param); });

}  // namespace
}  // namespace ym
