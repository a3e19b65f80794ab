// A siding growing by one straight rail (the extra-rail booster's piece), and its resizing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "railcar/Railcar.h"
#include "support/YardFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "track/Rails.h"
#include "yard/YardPrefabs.h"

namespace ym {
namespace {

using test::hand::MakeRailcar;
using test::hand::StraightRail;

class RailBranchGrowthTest : public test::YardTest {
protected:
    // A piece under one parent: `count` rails across x at z = 8, a railcar on each of the first
    // `cars`, and a branch sized for them whose box reaches over every place the piece grows to.
    void MakePiece(int count, int cars) {
        piece = SceneObject::Create("Piece");
        const float xs[] = {0.3f, 1.4f, 2.6f, 3.3f, 4.1f};
        for (int i = 0; i < count; ++i) {
            Rail* rail = StraightRail("Rail " + std::to_string(i), {xs[i], 0, 7}, {xs[i], 0, 9});
            rail->sceneObject().SetParent(piece, true);
            rails.push_back(rail);
        }
        SceneObject* branchObject = SceneObject::Create("Branch", piece);
        branchObject->setLocalPosition({-(count + 1.0f), 0, 0});
        branch = branchObject->AddComponent<RailBranch>();
        SceneObject* head = SceneObject::Create("Head", branchObject);
        head->setLocalPosition({static_cast<float>(count), 0, 0});
        branch->m_Head = head;
        SceneObject* area = SceneObject::Create("Area", branchObject);
        branch->m_Area = area->AddComponent<MeshRenderer>();
        branch->m_StraightRailTemplate = YardPrefabs::StraightRail();
        box = branchObject->AddComponent<BoxCollider>();
        box->setCenter({4.5f, 0, 8});
        box->setSize({count * 2.0f, 2, 6});
        SceneObject::Create("Rails")->AddComponent<Rails>();
        for (int i = 0; i < cars; ++i)
            railcars.push_back(MakeRailcar("Car " + std::to_string(i), rails[i]->sceneObject().position()));
        Step();
    }
    SceneObject* piece = nullptr;
    RailBranch* branch = nullptr;
    BoxCollider* box = nullptr;
    std::vector<Rail*> rails;
    std::vector<Railcar*> railcars;
};

TEST_F(RailBranchGrowthTest, ASidingOfThreeRailsGrowsByOneOnTheChosenSide) {
    MakePiece(3, 2);
    ASSERT_EQ(branch->rails().size(), 3u);
    ASSERT_EQ(branch->railcars().size(), 2u);
    std::vector<float> before;
    for (Rail* r : rails) before.push_back(r->sceneObject().localPosition().x);

    EXPECT_TRUE(branch->AddStraightRail(1));
    for (std::size_t i = 0; i < rails.size(); ++i)
        EXPECT_FLOAT_EQ(rails[i]->sceneObject().localPosition().x, before[i] - 2.0f);
    // Each railcar moves with the rail of its own index.
    for (int i = 0; i < 2; ++i) {
        Rail* rail = branch->rails()[static_cast<std::size_t>(i)].get();
        EXPECT_LT(math::Distance(branch->railcars()[static_cast<std::size_t>(i)]->sceneObject().position(),
                                 rail->sceneObject().position()),
                  1e-5f);
    }
    // The new piece, under the first rail's parent, growing from nothing.
    SceneObject* added = nullptr;
    for (int i = 0; i < piece->childCount(); ++i)
        if (piece->GetChild(i)->name() == "Straight Rail") added = piece->GetChild(i);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->localPosition(), Vec3(-2, 0, 8));
    EXPECT_NEAR(added->localEulerAngles().y, 270.0f, 1e-3f);
    EXPECT_EQ(added->GetComponent<Rail>()->railModel()->localScale(), Vec3(0.0f));
    EXPECT_TRUE(Playing(*added, "Rail Spawn"));
    // Resized for four rails.
    EXPECT_FLOAT_EQ(branch->m_Head->localPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(branch->sceneObject().localPosition().x, -5.0f);
    EXPECT_FLOAT_EQ(branch->m_Area->sceneObject().localScale().z, 2.0f);
    EXPECT_FLOAT_EQ(box->size().x, 8.0f);
    // The new rail joins the list one physics step later.
    EXPECT_EQ(branch->rails().size(), 3u);
    StepFrames(2);  // a physics step is 0.02 s: at 60 frames a second, not every frame has one
    ASSERT_EQ(branch->rails().size(), 4u);
    Rail* addedRail = added->GetComponent<Rail>();
    EXPECT_TRUE(std::any_of(branch->rails().begin(), branch->rails().end(),
                            [&](const Ref<Rail>& r) { return r.get() == addedRail; }));
    // Two railcars on four rails.
    int filled = 0;
    for (const Ref<Rail>& r : branch->rails()) filled += r->state() == Rail::State::FILLED ? 1 : 0;
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(branch->railcars().size(), 2u);
}

TEST_F(RailBranchGrowthTest, GrowingTheOtherWayRaisesTheRailsAndPlacesThePieceOnTheOtherSide) {
    MakePiece(2, 0);
    std::vector<float> before;
    for (Rail* r : rails) before.push_back(r->sceneObject().localPosition().x);
    EXPECT_TRUE(branch->AddStraightRail(-1));
    for (std::size_t i = 0; i < rails.size(); ++i)
        EXPECT_FLOAT_EQ(rails[i]->sceneObject().localPosition().x, before[i] + 2.0f);
    SceneObject* added = piece->FindChild("Straight Rail");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->localPosition(), Vec3(2, 0, 0));
    EXPECT_NEAR(added->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(branch->m_Head->localPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(branch->sceneObject().localPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(branch->m_Area->sceneObject().localScale().z, 1.5f);
    EXPECT_FLOAT_EQ(box->size().x, 6.0f);
}

// Until the new rail is listed (one physics step), a second growth would shift only the old rails
// and lay its copy over the first copy: two rails on one spot, a loop that the route search circles.
TEST_F(RailBranchGrowthTest, ASecondGrowthBeforeTheFirstRailIsListedIsRefusedAndLaysNothing) {
    MakePiece(2, 0);
    ASSERT_EQ(branch->rails().size(), 2u);
    ASSERT_TRUE(branch->AddStraightRail(1));
    EXPECT_TRUE(branch->isGrowing());
    const float x = rails[0]->sceneObject().localPosition().x;
    EXPECT_FALSE(branch->AddStraightRail(1));
    EXPECT_FLOAT_EQ(rails[0]->sceneObject().localPosition().x, x);
    auto copies = [&] {
        int n = 0;
        for (int i = 0; i < piece->childCount(); ++i)
            n += piece->GetChild(i)->name() == "Straight Rail" ? 1 : 0;
        return n;
    };
    EXPECT_EQ(copies(), 1);

    StepFrames(2);
    ASSERT_EQ(branch->rails().size(), 3u);
    EXPECT_FALSE(branch->isGrowing());
    ASSERT_TRUE(branch->AddStraightRail(1));
    StepFrames(2);
    ASSERT_EQ(branch->rails().size(), 4u);
    EXPECT_EQ(copies(), 2);
    // Every rail in a place of its own (the fixture's rails are not 2 apart, the copies are).
    for (std::size_t i = 0; i < branch->rails().size(); ++i)
        for (std::size_t k = i + 1; k < branch->rails().size(); ++k)
            EXPECT_GT(math::Distance(branch->rails()[i]->sceneObject().position(),
                                     branch->rails()[k]->sceneObject().position()),
                      0.1f);
}

TEST_F(RailBranchGrowthTest, ASidingOfFourRailsDoesNotGrow) {
    MakePiece(4, 1);
    ASSERT_EQ(branch->rails().size(), 4u);
    std::vector<Vec3> before;
    for (Rail* r : rails) before.push_back(r->sceneObject().position());
    const Vec3 car = railcars[0]->sceneObject().position();
    EXPECT_FALSE(branch->AddStraightRail(1));
    for (std::size_t i = 0; i < rails.size(); ++i) EXPECT_EQ(rails[i]->sceneObject().position(), before[i]);
    EXPECT_EQ(railcars[0]->sceneObject().position(), car);
    EXPECT_EQ(piece->FindChild("Straight Rail"), nullptr);
    EXPECT_FLOAT_EQ(box->size().x, 8.0f);
    Step();
    EXPECT_EQ(branch->rails().size(), 4u);
}

}  // namespace
}  // namespace ym
