// What a railcar sets up at creation (the lock, key and bomb standing on it) and its look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "elements/RailcarBomb.h"
#include "elements/RailcarKey.h"
#include "elements/RailcarLock.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "railcar/Railcar.h"
#include "support/YardFixture.h"

namespace ym {
namespace {

using test::hand::MakeRailcar;

// Checks what a railcar takes over and shows as it is created. The pick-up cases put a lock, a key
// and a bomb near a spot, then create the railcar there and look at both ends of each link. The
// other two tests hold creation back with a lifecycle batch, fill in the railcar's fields as level
// data would, and let the set-up run when the batch ends. Order matters throughout: whatever the
// set-up should find must exist before it runs.
class RailcarSetupTest : public test::YardTest {};

struct PickUpCase {
    float offset;
    bool taken;
};

// Each case moves all three elements by the same offset, so they are taken together or left
// together.
class PickUpTest : public RailcarSetupTest, public ::testing::WithParamInterface<PickUpCase> {};

TEST_P(PickUpTest, ALockKeyOrBombOnTheRailcarsSpotBecomesItsOwn) {
    const PickUpCase c = GetParam();
    // At the origin, so that the offsets are exact in single precision.
    const Vec3 at{0, 0, 0};
    const Vec3 element = at + Vec3(c.offset, 0, 0);
    SceneObject* lockObject = SceneObject::Create("Lock");
    lockObject->setPosition(element);
    auto* lock = lockObject->AddComponent<RailcarLock>();
    SceneObject* keyObject = SceneObject::Create("Key");
    keyObject->setPosition(element);
    auto* key = keyObject->AddComponent<RailcarKey>();
    RailcarBomb* bomb = test::hand::MakeBomb("Bomb", element, 3);

    // Created last, since the pick-up happens during creation; elements made afterwards would not
    // be there to find.
    Railcar* car = MakeRailcar("Car", at);
    SceneObject* chains = car->m_Chains.get();
    EXPECT_EQ(car->railcarLock(), c.taken ? lock : nullptr);
    EXPECT_EQ(car->railcarKey(), c.taken ? key : nullptr);
    EXPECT_EQ(car->bomb(), c.taken ? bomb : nullptr);
    EXPECT_EQ(lock->railcar(), c.taken ? car : nullptr);
    EXPECT_EQ(chains->activeSelf(), c.taken);
    // An element left behind stays at the root of the scene, hence the null parent.
    for (SceneObject* o : {lockObject, keyObject, &bomb->sceneObject()}) {
        EXPECT_EQ(o->parent(), c.taken ? &car->sceneObject() : nullptr) << o->name();
        // Keeping their place in the world.
        EXPECT_LT(math::Distance(o->position(), element), 1e-6f) << o->name();
    }
}

// The limit is exclusive: 0.0009 is taken, while exactly 0.001 is not.
INSTANTIATE_TEST_SUITE_P(Offsets, PickUpTest,
                         ::testing::Values(PickUpCase{0.0f, true}, PickUpCase{0.0009f, true},
                                           PickUpCase{0.001f, false}, PickUpCase{0.5f, false}));

TEST_F(RailcarSetupTest, ALockGivenByTheLevelDataIsKeptWithoutTheSetUp) {
    SceneObject* given = SceneObject::Create("Given");
    auto* givenLock = given->AddComponent<RailcarLock>();
    // A second, loose lock gives the railcar something else to pick up, so keeping the given one
    // is a real choice.
    SceneObject* other = SceneObject::Create("Other");
    other->AddComponent<RailcarLock>();
    // Built by hand so that the lock is in place before the railcar's creation.
    engine->lifecycle().BeginBatch();
    Railcar* car = MakeRailcar("Car", {0, 0, 0});
    car->m_Lock = givenLock;
    engine->lifecycle().EndBatch();
    EXPECT_EQ(car->railcarLock(), givenLock);
    // A picked-up lock becomes a child and switches the chains on; a given lock gets neither.
    EXPECT_EQ(given->parent(), nullptr);
    EXPECT_FALSE(car->m_Chains->activeSelf());
}

TEST_F(RailcarSetupTest, HiddenShowsTheBlackMaterialAndQuestionMarkAndShownRestoresTheOwnLook) {
    auto own = std::make_shared<Material>("Own");
    auto trim = std::make_shared<Material>("Trim");
    auto black = std::make_shared<Material>("Black");
    engine->lifecycle().BeginBatch();
    Railcar* car = MakeRailcar("Car", {0, 0, 0});
    SceneObject* body = car->sceneObject().FindChild("Body");
    auto* renderer = body->AddComponent<MeshRenderer>();
    // Two slots, because hiding replaces slot 0 alone: {own, trim} becomes {black, trim}.
    renderer->setSharedMaterials({own, trim});
    car->m_MeshRenderer = renderer;
    car->m_BlackMaterial = black;
    // Set as a field inside the batch, so the look must come from the creation set-up and not from
    // a setColorState call.
    car->m_ColorState = Railcar::ColorState::Hidden;
    engine->lifecycle().EndBatch();

    // Starts hidden from the level data, with its own material kept for later.
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<MaterialRef>{black, trim}));
    EXPECT_TRUE(car->m_QuestionMark->activeSelf());
    car->setColorState(Railcar::ColorState::Shown);
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<MaterialRef>{own, trim}));
    EXPECT_FALSE(car->m_QuestionMark->activeSelf());
    // Hiding again after showing proves the swap can be repeated.
    car->setColorState(Railcar::ColorState::Hidden);
    EXPECT_EQ(renderer->sharedMaterials(), (std::vector<MaterialRef>{black, trim}));
    EXPECT_EQ(car->colorState(), Railcar::ColorState::Hidden);
}

}  // namespace
}  // namespace ym
