// A rail's path groups, its state marker, and the nearest-rail lookups.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "level/TrackLayout.h"
#include "platform/core/SceneObject.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

using test::hand::RailWithJoints;
using test::hand::StraightRail;

class RailTest : public test::YardTest {};

std::vector<Vec3> Positions(const std::optional<std::vector<SceneObject*>>& points) {
    std::vector<Vec3> out;
    if (points)
        for (SceneObject* p : *points) out.push_back(p->position());
    return out;
}

TEST_F(RailTest, PathGroupsReadForwardsBackwardsOrNotAtAll) {
    Rail* rail = StraightRail("R", {0, 0, 0}, {0, 0, 3}, 4);
    const std::vector<Vec3> forwards{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
    const std::vector<Vec3> backwards{{0, 0, 3}, {0, 0, 2}, {0, 0, 1}, {0, 0, 0}};
    EXPECT_EQ(Positions(rail->GetPaths(0, 1)), forwards);
    EXPECT_EQ(Positions(rail->GetPaths(1, 0)), backwards);
    EXPECT_FALSE(rail->GetPaths(0, 2).has_value());
    EXPECT_FALSE(rail->GetPaths(1, 1).has_value());
}

TEST_F(RailTest, AGroupOfItsOwnForTheReverseDirectionIsPreferredToReadingTheOtherBackwards) {
    Rail* rail = StraightRail("R", {0, 0, 0}, {0, 0, 2}, 3);
    SceneObject* own = SceneObject::Create("P_1_0", &rail->sceneObject());
    SceneObject::Create("Only", own)->setPosition({5, 0, 5});
    EXPECT_EQ(Positions(rail->GetPaths(1, 0)), (std::vector<Vec3>{{5, 0, 5}}));
    EXPECT_EQ(Positions(rail->GetPaths(0, 1)).size(), 3u);
}

TEST_F(RailTest, AGroupIsFoundAmongDirectChildrenOnly) {
    Rail* rail = StraightRail("R", {0, 0, 0}, {0, 0, 2}, 3);
    SceneObject* holder = SceneObject::Create("Holder", &rail->sceneObject());
    SceneObject* nested = SceneObject::Create("P_0_2", holder);
    SceneObject::Create("Point", nested);
    EXPECT_FALSE(rail->GetPaths(0, 2).has_value());
    EXPECT_FALSE(rail->GetPaths(2, 0).has_value());
}

TEST_F(RailTest, AnEmptyGroupGivesAnEmptyListNotNothing) {
    Rail* rail = StraightRail("R", {0, 0, 0}, {0, 0, 2}, 3);
    SceneObject::Create("P_0_3", &rail->sceneObject());
    const auto points = rail->GetPaths(3, 0);
    ASSERT_TRUE(points.has_value());
    EXPECT_TRUE(points->empty());
}

struct StateCase {
    Rail::State state;
    bool markerShown;
};

class RailStateTest : public RailTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(RailStateTest, OnlyAnEmptySlotShowsItsMarker) {
    Rail* rail = StraightRail("R", {0, 0, 0}, {0, 0, 2});
    SceneObject* marker = SceneObject::Create("Marker", &rail->sceneObject());
    rail->m_Empty = marker;
    // From either starting look.
    for (bool start : {false, true}) {
        marker->SetActive(start);
        rail->setState(GetParam().state);
        EXPECT_EQ(rail->state(), GetParam().state);
        EXPECT_EQ(marker->activeSelf(), GetParam().markerShown);
    }
}

INSTANTIATE_TEST_SUITE_P(States, RailStateTest,
                         ::testing::Values(StateCase{Rail::State::EMPTY, true},
                                           StateCase{Rail::State::FILLED, false},
                                           StateCase{Rail::State::DEFAULT, false}));

TEST_F(RailTest, ARailStartsInTheDefaultState) {
    EXPECT_EQ(StraightRail("R", {0, 0, 0}, {0, 0, 2})->state(), Rail::State::DEFAULT);
}

TEST_F(RailTest, TheNearestRailWinsAndTheEarlierOneWinsATie) {
    Rail* first = StraightRail("First", {-1, 0, 0}, {-1, 0, 2});  // origin (-1, 0, 1)
    Rail* second = StraightRail("Second", {1, 0, 0}, {1, 0, 2});  // origin (1, 0, 1)
    Rail* third = StraightRail("Third", {5, 0, 0}, {5, 0, 2});
    SceneObject* probe = SceneObject::Create("Probe");
    probe->setPosition({0, 0, 1});
    EXPECT_EQ(Rail::FindClosestRail(*probe), first);
    probe->setPosition({0.01f, 0, 1});
    EXPECT_EQ(Rail::FindClosestRail(*probe), second);
    probe->setPosition({5, 0, 1});
    EXPECT_EQ(Rail::FindClosestRail(*probe), third);
}

TEST_F(RailTest, NoRailIsNearestFromTenThousandAway) {
    StraightRail("Far", {0, 0, -1}, {0, 0, 1});
    SceneObject* probe = SceneObject::Create("Probe");
    probe->setPosition({9999.0f, 0, 0});
    EXPECT_EQ(Rail::FindClosestRail(*probe), nullptr);
    probe->setPosition({9998.0f, 0, 0});
    EXPECT_NE(Rail::FindClosestRail(*probe), nullptr);
}

TEST_F(RailTest, NearestBranchRailSkipsRailsOutsideTheBranchesAndBranchesKnowTheirRails) {
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["red"]},
                                          {"id": "B", "rails": 2}]})"));
    Rail* a1 = RailAt("A", 1);
    ASSERT_NE(a1, nullptr);
    SceneObject* probe = SceneObject::Create("Probe");
    // Below the open end, nearer to the lead's fork than to any siding rail.
    probe->setPosition(a1->sceneObject().position() + Vec3(0, 0, -3.5f));
    Rail* nearest = Rail::FindClosestRail(*probe);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->GetBranch(), nullptr);
    EXPECT_EQ(nearest->state(), Rail::State::DEFAULT);
    EXPECT_EQ(Rail::FindClosestRailInBranches(*probe), a1);
    EXPECT_EQ(a1->GetBranch(), Siding("A"));
    EXPECT_EQ(RailAt("B", 0)->GetBranch(), Siding("B"));
}

}  // namespace
}  // namespace ym
