// How a siding gathers its rails and railcars, orders them from its head and marks its rails.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "railcar/Locomotive.h"
#include "railcar/Railcar.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

using test::hand::MakeRailcar;
using test::hand::MakeRails;
using test::hand::StraightRail;

// Sidings come either from a JSON level, looked up by id, or from MakeBranch, where the test lays
// rails and railcars by hand inside a trigger box. A hand-built branch collects nothing until Step
// runs its start and the physics step after it, so the scene must be complete before that call.
// The branch then keeps what has its origin in the box, sorts it by distance to the head and marks
// as many rails filled as it has railcars. Rails and Cars copy the resulting lists as plain
// pointers, so that a test can compare contents and order in one expectation.
class RailBranchAssemblyTest : public test::YardTest {
protected:
    // A branch along z whose box spans z 0..6 (x and y ±1) with its head at z = 6.
    RailBranch* MakeBranch() {
        SceneObject* root = SceneObject::Create("Branch");
        // The root stands in the middle of the box: z = 3 with a box length of 6 gives 3 ± 3, so 0
        // to 6. The head is placed in world space after parenting, which puts it on the far face.
        root->setPosition({0, 0, 3});
        auto* branch = root->AddComponent<RailBranch>();
        SceneObject* head = SceneObject::Create("Head", root);
        head->setPosition({0, 0, 6});
        branch->m_Head = head;
        auto* box = root->AddComponent<BoxCollider>();
        box->setSize({2, 2, 6});
        box->setIsTrigger(true);
        return branch;
    }
    static std::vector<Rail*> Rails(const RailBranch& b) {
        std::vector<Rail*> out;
        for (const Ref<Rail>& r : b.rails()) out.push_back(r.get());
        return out;
    }
    static std::vector<Railcar*> Cars(const RailBranch& b) {
        std::vector<Railcar*> out;
        for (const Ref<Railcar>& r : b.railcars()) out.push_back(r.get());
        return out;
    }
};

TEST_F(RailBranchAssemblyTest, ThreeRailsTwoRailcarsFromTheHead) {
    // The level leaves out "locomotive", and the siding still has one: the last expectation of
    // this test reads it.
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 3, "railcars": ["red", "blue"]}]})"));
    ASSERT_EQ(Siding("A")->rails().size(), 3u);
    ASSERT_EQ(CarCount("A"), 2);
    EXPECT_EQ(Colors("A"), (std::vector<ElementColor>{ElementColor::Red, ElementColor::Blue}));
    const Vec3 head = Siding("A")->m_Head->position();
    // Railcar i stands on rail i, and index 0 is nearest the head.
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(
            math::Distance(CarAt("A", i)->sceneObject().position(), RailAt("A", i)->sceneObject().position()),
            1e-4f);
    EXPECT_LT(math::Distance(RailAt("A", 0)->sceneObject().position(), head),
              math::Distance(RailAt("A", 1)->sceneObject().position(), head));
    // Two railcars on three rails fill indices 0 and 1 and leave index 2 free. The rail's marker
    // object is active only on the free one.
    EXPECT_EQ(RailAt("A", 0)->state(), Rail::State::FILLED);
    EXPECT_EQ(RailAt("A", 1)->state(), Rail::State::FILLED);
    EXPECT_EQ(RailAt("A", 2)->state(), Rail::State::EMPTY);
    EXPECT_FALSE(RailAt("A", 1)->m_Empty->activeSelf());
    EXPECT_TRUE(RailAt("A", 2)->m_Empty->activeSelf());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(CarAt("A", i)->railBranch(), Siding("A"));
        // Railcars placed by the level carry no stop handler of their branch.
        EXPECT_FALSE(CarAt("A", i)->onStopMove.HasSubscribers());
    }
    EXPECT_EQ(Siding("A")->locomotive()->railBranch(), Siding("A"));
}

TEST_F(RailBranchAssemblyTest, AnEmptySidingHasOnlyEmptyRailsAndOneWithoutLocomotiveStillAssembles) {
    // A says no to a locomotive and B leaves out its railcars. Both still get their rails marked:
    // one of A's two is filled, none of B's three.
    ASSERT_TRUE(LoadLevel(R"({"sidings": [{"id": "A", "rails": 2, "locomotive": false, "railcars": ["red"]},
                                          {"id": "B", "rails": 3}]})"));
    EXPECT_EQ(Siding("A")->locomotive(), nullptr);
    EXPECT_EQ(RailAt("A", 0)->state(), Rail::State::FILLED);
    EXPECT_EQ(RailAt("A", 1)->state(), Rail::State::EMPTY);
    ASSERT_EQ(Siding("B")->rails().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RailAt("B", i)->state(), Rail::State::EMPTY);
}

TEST_F(RailBranchAssemblyTest, RailsAndRailcarsComeOutSortedByDistanceToTheHeadWhateverTheirCreationOrder) {
    RailBranch* branch = MakeBranch();
    // The rails are made in the order middle, open, head, with centres at z = 3, 1 and 5. Their
    // distances to the head at z = 6 are 3, 5 and 1, so the sorted list differs from the creation
    // order.
    Rail* middle = StraightRail("Middle", {0, 0, 2}, {0, 0, 4});
    Rail* open = StraightRail("Open", {0, 0, 0}, {0, 0, 2});
    Rail* headRail = StraightRail("Head rail", {0, 0, 4}, {0, 0, 6});
    MakeRails();
    // Railcars anywhere inside the box, not on their rails' centres.
    Railcar* nearOpen = MakeRailcar("Near open", {0.3f, 0, 0.8f});
    // About 0.8 from the head against about 5.2 for the other railcar, which was made first.
    Railcar* nearHead = MakeRailcar("Near head", {-0.2f, 0.5f, 5.4f});
    EXPECT_TRUE(branch->rails().empty());
    EXPECT_TRUE(branch->railcars().empty());
    Step();  // the branch starts and waits for the physics step of this frame
    EXPECT_EQ(Rails(*branch), (std::vector<Rail*>{headRail, middle, open}));
    EXPECT_EQ(Cars(*branch), (std::vector<Railcar*>{nearHead, nearOpen}));
    EXPECT_EQ(headRail->state(), Rail::State::FILLED);
    EXPECT_EQ(middle->state(), Rail::State::FILLED);
    // "Near open" stands over this rail at z = 0.8, yet the rail is empty: two railcars fill the
    // two rails nearest the head, wherever they stand.
    EXPECT_EQ(open->state(), Rail::State::EMPTY);
}

TEST_F(RailBranchAssemblyTest, AnOriginOutsideTheBoxIsNotPartOfTheBranchEvenWhenItsPieceReachesIn) {
    RailBranch* branch = MakeBranch();
    Rail* inside = StraightRail("Inside", {0, 0, 4}, {0, 0, 6});
    // Origin at z = -0.5, but its far joint lies inside the box.
    Rail* outside = StraightRail("Outside", {0, 0, -3}, {0, 0, 2});
    MakeRails();
    MakeRailcar("In", {0, 0, 5});
    // Each railcar misses the box by 0.01, this one past the face at z = 0 and the next past the
    // side at x = 1, so the origin alone decides.
    Railcar* out = MakeRailcar("Out", {0, 0, -0.01f});
    Railcar* beside = MakeRailcar("Beside", {1.01f, 0, 5});
    Step();
    EXPECT_EQ(Rails(*branch), (std::vector<Rail*>{inside}));
    ASSERT_EQ(branch->railcars().size(), 1u);
    EXPECT_EQ(branch->railcars()[0]->sceneObject().name(), "In");
    // A rail that no branch took keeps DEFAULT, which is a different mark from the EMPTY of a free
    // rail in a branch.
    EXPECT_EQ(outside->state(), Rail::State::DEFAULT);
    EXPECT_EQ(out->railBranch(), nullptr);
    EXPECT_EQ(beside->railBranch(), nullptr);
}

}  // namespace
}  // namespace ym
