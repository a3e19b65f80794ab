// The joint graph: which joints communicate, in which order, and how a rebuild treats barrier cuts.
#include <gtest/gtest.h>

#include <vector>

#include "elements/Barrier.h"
#include "platform/core/SceneObject.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "track/RailJoint.h"
#include "track/Rails.h"

namespace ym {
namespace {

using test::hand::MakeBarrier;
using test::hand::MakeRails;
using test::hand::RailWithJoints;
using test::hand::StraightRail;

// The index is not range-checked, so callers must pass one the rail has. The pointer is borrowed:
// the rail's joint array keeps the owning handle, and the joint must not be deleted here.
RailJoint* J(Rail* rail, int i) {
    return rail->railJoints()[static_cast<std::size_t>(i)].get();
}

// Calls GetCommunicate without an exception list, so nothing is filtered out. Comparing the result
// with a literal vector checks the order as well as the members.
std::vector<RailJoint*> List(const RailJoint* joint) {
    return joint->GetCommunicate();
}

class RailJointGraphTest : public test::YardTest {};

struct GapCase {
    float gap;
    bool communicates;
};

class JointDistanceTest : public RailJointGraphTest, public ::testing::WithParamInterface<GapCase> {};

// Joint 1 of A sits at the origin and joint 0 of B at (gap, 0, 0), so the gap is the whole
// distance between them. The rails run away from each other, which keeps their far joints out of
// reach.
TEST_P(JointDistanceTest, JointsOfDifferentRailsCommunicateOnlyWhenCloserThanAThousandth) {
    const GapCase c = GetParam();
    Rail* a = StraightRail("A", {0, 0, -2}, {0, 0, 0});
    Rail* b = StraightRail("B", {c.gap, 0, 0}, {c.gap, 0, 2});
    MakeRails();
    // Both directions are asked because each joint answers from its own side; a link entered on
    // one side only would pass one check and fail the other.
    EXPECT_EQ(J(a, 1)->Communicates(J(b, 0)), c.communicates);
    EXPECT_EQ(J(b, 0)->Communicates(J(a, 1)), c.communicates);
    // Each still communicates with its own rail's other joint.
    EXPECT_TRUE(J(a, 1)->Communicates(J(a, 0)));
    EXPECT_TRUE(J(b, 0)->Communicates(J(b, 1)));
}

// The values close in on the limit from both sides. 0.00099 still links and 0.001 does not, so the
// comparison is strict, and changing it to less-or-equal would break the fourth case.
INSTANTIATE_TEST_SUITE_P(Gaps, JointDistanceTest,
                         ::testing::Values(GapCase{0.0f, true}, GapCase{0.0009f, true},
                                           GapCase{0.00099f, true}, GapCase{0.001f, false},
                                           GapCase{0.0011f, false}, GapCase{0.5f, false}));

TEST_F(RailJointGraphTest, ThreeJointsOnOneSpotAllCommunicateBothWays) {
    Rail* a = StraightRail("A", {0, 0, 0}, {0, 0, 2});
    Rail* b = StraightRail("B", {0, 0, 0}, {2, 0, 0});
    Rail* c = StraightRail("C", {0, 0, 0}, {-2, 0, 0});
    MakeRails();
    RailJoint* spot[3] = {J(a, 0), J(b, 0), J(c, 0)};
    for (RailJoint* x : spot) {
        for (RailJoint* y : spot) {
            if (x != y) {
                EXPECT_TRUE(x->Communicates(y))
                    << x->rail()->sceneObject().name() << " -> " << y->rail()->sceneObject().name();
            }
        }
    }
    // Own rail's far joint first, then the two others in enumeration order; nothing twice, never itself.
    EXPECT_EQ(List(J(a, 0)), (std::vector<RailJoint*>{J(a, 1), J(b, 0), J(c, 0)}));
    // B's own far joint leads even though A was created earlier; only after it do the other rails'
    // joints follow in creation order, A before C.
    EXPECT_EQ(List(J(b, 0)), (std::vector<RailJoint*>{J(b, 1), J(a, 0), J(c, 0)}));
    EXPECT_EQ(List(J(c, 0)), (std::vector<RailJoint*>{J(c, 1), J(a, 0), J(b, 0)}));
}

TEST_F(RailJointGraphTest, AJointListsItsOwnRailsJointsInArrayOrderBeforeAnyOtherRails) {
    // The other rail is enumerated first, so a plain scan by distance would put its joint first.
    Rail* lead = StraightRail("Lead", {0, 0, 2}, {0, 0, 0});
    // Only joint 0 of the fork lies at the origin, where it meets joint 1 of the lead. Joints 1
    // and 2 end at x = -1 and x = 1, touching nothing.
    Rail* fork = RailWithJoints("Fork", {0, 0, -1}, {{0, 0, 0}, {-1, 0, -1}, {1, 0, -1}});
    MakeRails();
    EXPECT_EQ(List(J(fork, 0)), (std::vector<RailJoint*>{J(fork, 1), J(fork, 2), J(lead, 1)}));
    // Joint 2 skips itself and keeps the array order of the rest, so it lists 0 and then 1, with
    // no foreign joint after them.
    EXPECT_EQ(List(J(fork, 2)), (std::vector<RailJoint*>{J(fork, 0), J(fork, 1)}));
    EXPECT_EQ(List(J(lead, 1)), (std::vector<RailJoint*>{J(lead, 0), J(fork, 0)}));
}

TEST_F(RailJointGraphTest, ARebuildRestoresABarriersCutAndGivesTheSameListsEveryTime) {
    Rail* a = StraightRail("A", {0, 0, -2}, {0, 0, 0});
    Rail* b = StraightRail("B", {0, 0, 0}, {0, 0, 2});
    Rail* c = StraightRail("C", {0, 0, 2}, {0, 0, 4});
    Rails* rails = MakeRails();
    // Collects six lists in a fixed order, two joints for each of three rails, so one comparison
    // covers membership and order across the whole graph.
    auto snapshot = [&] {
        std::vector<std::vector<RailJoint*>> lists;
        for (Rail* r : {a, b, c})
            for (int i = 0; i < 2; ++i) lists.push_back(List(J(r, i)));
        return lists;
    };
    // Must be taken before the barrier exists, since this is the uncut state that the rebuilds are
    // compared with.
    const auto once = snapshot();

    MakeBarrier("Barrier", J(b, 1), J(c, 0));
    Step();  // the barrier starts and cuts its two joints apart
    EXPECT_FALSE(J(b, 1)->Communicates(J(c, 0)));
    EXPECT_FALSE(J(c, 0)->Communicates(J(b, 1)));

    // The barrier is still in the scene here, yet the rebuild links its two joints again:
    // Communicate works from the joints and does not keep earlier cuts.
    rails->Communicate();
    EXPECT_TRUE(J(b, 1)->Communicates(J(c, 0)));
    EXPECT_TRUE(J(c, 0)->Communicates(J(b, 1)));
    EXPECT_EQ(snapshot(), once);
    // A second run on an already complete graph shows that lists are built afresh; appending to
    // the old ones would leave duplicates and fail the comparison.
    rails->Communicate();
    EXPECT_EQ(snapshot(), once);
}

TEST_F(RailJointGraphTest, TheGraphIsBuiltWhenTheRailsComponentIsCreatedAndJointsNeverListThemselves) {
    Rail* a = StraightRail("A", {0, 0, -2}, {0, 0, 0});
    Rail* b = StraightRail("B", {0, 0, 0}, {0, 0, 2});
    // Before the Rails component exists even the link to the rail's own other joint is absent, so
    // the count is zero and not one.
    EXPECT_EQ(J(a, 1)->communicateCount(), 0u);
    MakeRails();
    for (Rail* r : {a, b}) {
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(J(r, i)->Communicates(J(r, i)));
    }
    EXPECT_EQ(List(J(a, 1)), (std::vector<RailJoint*>{J(a, 0), J(b, 0)}));
    EXPECT_EQ(List(J(a, 0)), (std::vector<RailJoint*>{J(a, 1)}));
}

TEST_F(RailJointGraphTest, GetCommunicateLeavesOutTheExceptedJointsWithoutChangingTheList) {
    Rail* a = StraightRail("A", {0, 0, -2}, {0, 0, 0});
    Rail* b = StraightRail("B", {0, 0, 0}, {0, 0, 2});
    MakeRails();
    // This holds both joints of A, including the one being queried. Of its list {a0, b0} only b0
    // survives the filter.
    const std::vector<RailJoint*> except = a->GetJoints();
    EXPECT_EQ(J(a, 1)->GetCommunicate(&except), (std::vector<RailJoint*>{J(b, 0)}));
    // The count stays at two because the filter shapes the returned vector and leaves the stored
    // links alone.
    EXPECT_EQ(J(a, 1)->communicateCount(), 2u);
    // An empty exception list removes nothing, giving the same full list as a call without one.
    const std::vector<RailJoint*> none;
    EXPECT_EQ(J(a, 1)->GetCommunicate(&none), (std::vector<RailJoint*>{J(a, 0), J(b, 0)}));
}

}  // namespace
}  // namespace ym
