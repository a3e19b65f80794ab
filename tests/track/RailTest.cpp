// A rail's path groups, its state marker, and the nearest-rail lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "levelfile/TrackLayout.h"
#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

using test::hand::RailWithJoints;
using test::hand::StraightRail;

class RailTest : public test::YardTest {};

// Turns a missing group and an empty group into the same empty vector. Tests that must tell them
// apart check has_value() on the optional themselves.
std::vector<Vec3> Positions(const std::optional<std::vector<SceneObject*>>& points) {
    std::vector<Vec3> out;
    if (points)
        for (SceneObject* p : *points) out.push_back(p->position());
    return out;
}

TEST_F(RailTest, PathGroupsReadForwardsBackwardsOrNotAtAll) {
    // Four points over a length of 3 are spaced 1 apart, giving z = 0, 1, 2, 3 in the forward
    // reading.
    Rail* rail = StraightRail("R", {0, 0, 0}, {0, 0, 3}, 4);
    const std::vector<Vec3> forwards{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
    const std::vector<Vec3> backwards{{0, 0, 3}, {0, 0, 2}, {0, 0, 1}, {0, 0, 0}};
    EXPECT_EQ(Positions(rail->GetPaths(0, 1)), forwards);
    EXPECT_EQ(Positions(rail->GetPaths(1, 0)), backwards);
    // The rail has no group joining 0 and 2 in either direction, nor one from 1 to itself, so the
    // result is an empty optional and not an empty list.
    EXPECT_FALSE(rail->GetPaths(0, 2).has_value());
    EXPECT_FALSE(rail->GetPaths(1, 1).has_value());
}

TEST_F(RailTest, AGroupOfItsOwnForTheReverseDirectionIsPreferredToReadingTheOtherBackwards) {
    Rail* rail = StraightRail("R", {0, 0, 0}, {0, 0, 2}, 3);
    // The rail now has a group for each direction. The new one holds a single point away from the
    // track, so the result shows at once which group was read.
    SceneObject* own = SceneObject::Create("P_1_0", &rail->sceneObject());
    SceneObject::Create("Only", own)->setPosition({5, 0, 5});
    EXPECT_EQ(Positions(rail->GetPaths(1, 0)), (std::vector<Vec3>{{5, 0, 5}}));
    // The forward group keeps its three points; adding a reverse group does not replace it.
    EXPECT_EQ(Positions(rail->GetPaths(0, 1)).size(), 3u);
}

TEST_F(RailTest, AGroupIsFoundAmongDirectChildrenOnly) {
    Rail* rail = StraightRail("R", {0, 0, 0}, {0, 0, 2}, 3);
    SceneObject* holder = SceneObject::Create("Holder", &rail->sceneObject());
    // The name would match a request for 0 to 2, but the group is a grandchild of the rail. Both
    // directions are tried below, because the backwards reading must not find it either.
    SceneObject* nested = SceneObject::Create("P_0_2", holder);
    SceneObject::Create("Point", nested);
    EXPECT_FALSE(rail->GetPaths(0, 2).has_value());
    EXPECT_FALSE(rail->GetPaths(2, 0).has_value());
}

TEST_F(RailTest, AnEmptyGroupGivesAnEmptyListNotNothing) {
    Rail* rail = StraightRail("R", {0, 0, 0}, {0, 0, 2}, 3);
    SceneObject::Create("P_0_3", &rail->sceneObject());
    // Asking for 3 to 0 finds P_0_3 through the backwards reading, and reversing no points still
    // gives a present but empty list.
    const auto points = rail->GetPaths(3, 0);
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined
    // behaviour when it holds nothing.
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
    // setState shows or hides the object held in m_Empty, so the marker has to be assigned before
    // the state is set.
    rail->m_Empty = marker;
    // From either starting look.
    for (bool start : {false, true}) {
        // Starting once hidden and once shown proves that setState writes the visibility each
        // time. With a single start, a state that left the marker untouched could pass by luck.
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
    // The probe is 1 away from both First and Second, and the tie goes to the rail created first.
    // A replacement therefore needs a strictly smaller distance.
    probe->setPosition({0, 0, 1});
    EXPECT_EQ(Rail::FindClosestRail(*probe), first);
    // Moving 0.01 towards Second makes the distances 1.01 and 0.99, enough to change the winner.
    probe->setPosition({0.01f, 0, 1});
    EXPECT_EQ(Rail::FindClosestRail(*probe), second);
    probe->setPosition({5, 0, 1});
    EXPECT_EQ(Rail::FindClosestRail(*probe), third);
}

TEST_F(RailTest, NoRailIsNearestFromTenThousandAway) {
    // The ends at z = -1 and z = 1 put the rail's origin at zero, so the probe's x is exactly its
    // distance.
    StraightRail("Far", {0, 0, -1}, {0, 0, 1});
    SceneObject* probe = SceneObject::Create("Probe");
    // The search has an upper limit: at 9999 it already gives null, while at 9998 the rail is
    // found. Callers must be ready for null even when the scene has rails.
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
    // Rails outside the sidings have no branch, so GetBranch returns null for them and must be
    // checked before use.
    EXPECT_EQ(nearest->GetBranch(), nullptr);
    EXPECT_EQ(nearest->state(), Rail::State::DEFAULT);
    // From the same spot the branch search passes over the nearer lead rail and returns the
    // closest rail that belongs to a siding.
    EXPECT_EQ(Rail::FindClosestRailInBranches(*probe), a1);
    EXPECT_EQ(a1->GetBranch(), Siding("A"));
    EXPECT_EQ(RailAt("B", 0)->GetBranch(), Siding("B"));
}

// --- Authoring commands ---

class CenterPointsTest : public RailTest {
protected:
    // The points the command made: new root objects named "P_k", in creation order.
    std::vector<SceneObject*> MadePoints() const {
        // Only root objects are scanned, which is where the command puts its points. The prefix
        // test includes the underscore, so the root named "Piece" is not counted as a point.
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine->scenes().activeScene().GetRootObjects())
            if (o->name().rfind("P_", 0) == 0) out.push_back(o);
        return out;
    }
    // The children are created before the Rail component is added, and their order matters:
    // CreateCenterPoints pairs them by index.
    Rail* Piece(const std::vector<Vec3>& children) {
        SceneObject* root = SceneObject::Create("Piece");
        for (const Vec3& p : children) SceneObject::Create("C", root)->setPosition(p);
        return root->AddComponent<Rail>();
    }
};

TEST_F(CenterPointsTest, TheFirstHalfOfTheChildrenPairsWithTheSecondAndAnOddLastOneIsLeftOut) {
    // Two rails of a track: child 0 and 2 across from each other, 1 and 3 likewise; child 4 is extra.
    Rail* rail = Piece({{-1, 0, 0}, {-1, 0, 2}, {1, 0, 0}, {1, 0, 2}, {9, 9, 9}});
    rail->CreateCenterPoints();
    // The count is unchanged because the new points are not parented to the piece. If they were, a
    // second run would pair them as if they were rail children.
    EXPECT_EQ(rail->sceneObject().childCount(), 5);
    const std::vector<SceneObject*> made = MadePoints();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->name(), "P_0");
    EXPECT_EQ(made[1]->name(), "P_1");
    EXPECT_EQ(made[0]->position(), Vec3(0, 0, 0));
    EXPECT_EQ(made[1]->position(), Vec3(0, 0, 2));
    // Across the track is +x, so the point faces along it: a quarter turn from +x.
    for (SceneObject* p : made) {
        const Vec3 f = p->forward();
        // The absolute value accepts a quarter turn to either side, as both +z and -z run along
        // the track.
        EXPECT_NEAR(std::abs(f.z), 1.0f, 1e-5f);
        EXPECT_NEAR(f.x, 0.0f, 1e-5f);
    }
}

TEST_F(CenterPointsTest, OneChildOrNoneMakesNothing) {
    // With integer halving, 0 / 2 and 1 / 2 are both zero pairs, so the command must finish
    // without creating a point or reading a missing partner.
    Piece({})->CreateCenterPoints();
    Piece({{1, 0, 0}})->CreateCenterPoints();
    EXPECT_TRUE(MadePoints().empty());
}

TEST_F(CenterPointsTest, TwoChildrenOnOneSpotGiveAPointThereWithNoTurn) {
    // The two children coincide, so the direction across the track has zero length and gives no
    // angle to turn from. The point must still appear at their shared position.
    Piece({{3, 0, 3}, {3, 0, 3}})->CreateCenterPoints();
    const std::vector<SceneObject*> made = MadePoints();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->position(), Vec3(3, 0, 3));
    // The sign is checked here, unlike in the test with two pairs: an unturned object faces +z.
    EXPECT_NEAR(made[0]->forward().z, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace ym
