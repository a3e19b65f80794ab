// The extra-rail booster: the booster piece in place of the centre stub, its growth, and the change
// of direction when it is full.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boosters/SupportRailButton.h"
#include "elements/Barrier.h"
#include "platform/core/Find.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"
#include "platform/scene/Prefab.h"
#include "profile/User.h"
#include "railcar/Railcar.h"
#include "support/ElementFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "track/RailJoint.h"
#include "track/SupportRails.h"

namespace ym {
namespace {

// Two sidings with the lead's centre fork between them and the centre stub below it; the red
// barrier cuts A off from the rest of the yard.
constexpr const char* kYard = R"({"sidings": [
    {"id": "A", "rails": 2, "locomotive": false, "railcars": ["green"]},
    {"id": "B", "rails": 3, "locomotive": false, "railcars": ["green", "green"]}],
  "barriers": [{"color": "red", "at": "A/centre"}]})";

class RailBoosterTest : public test::ElementTest {
protected:
    SupportRailButton* Button() const { return FindFirst<SupportRailButton>(); }
    // The rail on the centre line x = 0 with the smallest z.
    static Rail* BottomCentre() {
        Rail* best = nullptr;
        for (Rail* rail : FindAll<Rail>()) {
            const Vec3 p = rail->sceneObject().position();
            if (std::abs(p.x) <= 1e-3f && (!best || p.z <= best->sceneObject().position().z)) best = rail;
        }
        return best;
    }
    static bool BarrierCuts(const Barrier& barrier) {
        const auto& joints = barrier.m_RailJoints;
        return joints.size() == 2 && !joints[0]->Communicates(joints[1].get()) &&
               !joints[1]->Communicates(joints[0].get());
    }
    bool SendAToB() {
        Tap("A");
        Tap("B");
        return Cars("A").empty();
    }
    // Uses the booster once and lets the yard settle; the count must drop by exactly one.
    void Use() {
        const int before = User::data().rail;
        Booster("rail");
        EXPECT_EQ(User::data().rail, before - 1);
        EXPECT_EQ(Stored().rail, before - 1);
        ASSERT_TRUE(WaitIdle());
    }
};

TEST_F(RailBoosterTest, TheFirstUseReplacesTheCentreStubByThePieceAndClosedBarriersStillCut) {
    User::data().rail = 1;
    LoadYard(kYard);
    Barrier* barrier = FindFirst<Barrier>();
    ASSERT_TRUE(BarrierCuts(*barrier));
    Ref<Rail> stub = BottomCentre();
    ASSERT_TRUE(stub);
    ASSERT_EQ(stub->sceneObject().name(), "Rail centre");
    const Vec3 at = stub->sceneObject().position();

    Booster("rail");
    SupportRails* piece = Button()->supportRails();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->sceneObject().name(), "Support Rails") << "entry 0 for direction 1";
    EXPECT_EQ(piece->sceneObject().parent(), nullptr);
    EXPECT_LE(math::Distance(piece->sceneObject().position(), at), 1e-4f);
    EXPECT_FALSE(stub) << "the stub is gone at the end of the frame";
    EXPECT_EQ(User::data().rail, 0);
    EXPECT_EQ(Stored().rail, 0);

    // One frame later the graph is rebuilt; the closed barrier's joints are apart again.
    Step();
    EXPECT_TRUE(BarrierCuts(*barrier));
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(SendAToB());
    EXPECT_EQ(Played("Barrier red", "BarrierShake"), 1);
}

TEST_F(RailBoosterTest, ThePieceTakesRailcarsGrowsToFourRailsThenAFifthUseStartsAPieceTheOtherWay) {
    User::data().rail = 6;
    LoadYard(kYard);
    Use();
    SupportRails* piece = Button()->supportRails();
    ASSERT_NE(piece, nullptr);
    RailBranch* siding = piece->railBranch();
    ASSERT_EQ(siding->rails().size(), 1u);
    EXPECT_EQ(siding->rails()[0]->state(), Rail::State::EMPTY);

    // A railcar into the piece's siding (one free rail: only the open-end green goes).
    Tap("B");
    TapBranch(siding);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(siding->railcars().size(), 1u);
    Railcar* parked = siding->railcars()[0].get();
    Rail* parkedOn = siding->rails()[0].get();
    EXPECT_EQ(StandsOn(parked), parkedOn);

    for (std::size_t size = 2; size <= 4; ++size) {
        SCOPED_TRACE(size);
        Use();
        EXPECT_EQ(Button()->supportRails(), piece) << "the same piece grows";
        ASSERT_EQ(siding->rails().size(), size);
        EXPECT_EQ(siding->rails()[0].get(), parkedOn) << "the railcar keeps its rail, at the head";
        EXPECT_EQ(StandsOn(parked), parkedOn);
        EXPECT_EQ(parkedOn->state(), Rail::State::FILLED);
        for (std::size_t k = 1; k < size; ++k) EXPECT_EQ(siding->rails()[k]->state(), Rail::State::EMPTY);
    }

    // Full: the fifth use turns round and places a piece of the other direction in place of the
    // rail that is now the bottom-centre one, the first piece's new stub.
    Ref<Rail> newStub = BottomCentre();
    ASSERT_TRUE(newStub);
    ASSERT_EQ(newStub->sceneObject().parent()->GetComponent<SupportRails>(), piece);
    const Vec3 at = newStub->sceneObject().position();
    Use();
    SupportRails* other = Button()->supportRails();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, piece);
    EXPECT_EQ(Button()->direction(), -1);
    EXPECT_EQ(other->sceneObject().name(), "Support Rails (other way)") << "entry 1 for direction -1";
    EXPECT_LE(math::Distance(other->sceneObject().position(), at), 1e-4f);
    EXPECT_FALSE(newStub);
    EXPECT_EQ(siding->rails().size(), 4u) << "the first piece stays as it is";
    EXPECT_EQ(User::data().rail, 1);

    // The new piece is reached through the first one's fork, and grows the other way.
    ASSERT_TRUE(WaitIdle());
    RailBranch* otherSiding = other->railBranch();
    ASSERT_EQ(otherSiding->rails().size(), 1u);
    Tap("B");
    TapBranch(otherSiding);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(otherSiding->railcars().size(), 1u);
    Railcar* visitor = otherSiding->railcars()[0].get();
    Rail* visitorOn = otherSiding->rails()[0].get();
    EXPECT_EQ(StandsOn(visitor), visitorOn);
    const float x = visitorOn->sceneObject().position().x;
    Use();
    ASSERT_EQ(otherSiding->rails().size(), 2u);
    EXPECT_EQ(otherSiding->rails()[0].get(), visitorOn);
    EXPECT_EQ(StandsOn(visitor), visitorOn);
    EXPECT_GT(visitorOn->sceneObject().position().x, x) << "direction -1 grows towards +x";
    EXPECT_EQ(otherSiding->rails()[1]->state(), Rail::State::EMPTY);
    EXPECT_EQ(User::data().rail, 0);

    // Out of both pieces' sidings again; the closed barrier still cuts A off (a growth rebuilds
    // the joint graph as well, and every path search cuts closed barriers again first).
    TapBranch(otherSiding);
    Tap("B");
    ASSERT_TRUE(WaitIdle());
    TapBranch(siding);
    Tap("B");
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(siding->railcars().empty());
    EXPECT_TRUE(otherSiding->railcars().empty());
    EXPECT_EQ(Cars("B").size(), 2u);
    EXPECT_FALSE(SendAToB());
}

// The piece's branch lists its rails one physics step after the piece appears; a tap before then
// must not take the new piece for a full one.
TEST_F(RailBoosterTest, AUseBeforeThePieceHasAssembledNeitherTurnsRoundNorSpends) {
    User::data().rail = 2;
    LoadYard(kYard);
    Booster("rail");
    SupportRails* piece = Button()->supportRails();
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(piece->railBranch()->rails().empty()) << "the scenario needs the next tap before assembly";
    Booster("rail");
    EXPECT_EQ(FindAll<SupportRails>().size(), 1u);
    EXPECT_EQ(Button()->supportRails(), piece);
    EXPECT_EQ(Button()->direction(), 1);
    EXPECT_EQ(User::data().rail, 1);

    ASSERT_TRUE(WaitIdle());
    Use();
    EXPECT_EQ(piece->railBranch()->rails().size(), 2u);
    EXPECT_EQ(User::data().rail, 0);
}

// Two taps before the piece's growth is listed: the second is not ready, so it neither lays a rail
// over the first one's nor spends.
TEST_F(RailBoosterTest, TwoUsesInOneFrameGrowThePieceOnceAndSpendOne) {
    User::data().rail = 3;
    LoadYard(kYard);
    Use();
    RailBranch* siding = Button()->supportRails()->railBranch();
    Button()->OnSupportButtonTap();
    Button()->OnSupportButtonTap();
    EXPECT_EQ(User::data().rail, 1);
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(siding->rails().size(), 2u);
    EXPECT_GT(math::Distance(siding->rails()[0]->sceneObject().position(),
                             siding->rails()[1]->sceneObject().position()),
              1.0f);
    EXPECT_EQ(Button()->direction(), 1);

    // Both of B's greens find their way onto the two rails.
    Tap("B");
    TapBranch(siding);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(siding->railcars().size(), 2u);
}

// A piece that cannot be made (no template for the direction, or an empty one) places nothing, so
// the use spends nothing and the centre stub stays.
TEST_F(RailBoosterTest, AUseWithoutAPieceTemplateNeitherPlacesNorSpends) {
    struct Case {
        const char* name;
        std::vector<PrefabRef> templates;
    };
    const Case cases[] = {{"no entry", {}}, {"an empty entry", {nullptr, nullptr}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        User::data().rail = 1;
        LoadYard(kYard);
        Ref<Rail> stub = BottomCentre();
        ASSERT_TRUE(stub);
        Button()->m_SupportRailsTemplates = c.templates;
        Booster("rail");
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(User::data().rail, 1);
        EXPECT_EQ(FindFirst<SupportRails>(), nullptr);
        EXPECT_EQ(Button()->supportRails(), nullptr);
        EXPECT_TRUE(stub) << "the stub was replaced by nothing";
    }
}

}  // namespace
}  // namespace ym
