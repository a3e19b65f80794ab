/*
 * Tests when a renderer makes its own material. Reading material() replaces the shared material in
 * slot 0 with a private copy and returns that same copy until a new shared material is set.
 * Material references are compared as pointers, so equal means the same object, while colours show
 * whether the contents were copied or are shared.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace ym {
namespace {

class MeshRendererTest : public test::EngineTest {
protected:
    // Every call creates a new object, so two renderers given one material have nothing but that
    // material in common.
    MeshRenderer* MakeRenderer(const MaterialRef& material) {
        MeshRenderer* r = SceneObject::Create("Railcar")->AddComponent<MeshRenderer>();
        r->setSharedMaterial(material);
        return r;
    }
    const Vec4 kRed{1, 0, 0, 1};
    const Vec4 kBlue{0, 0, 1, 1};
};

TEST_F(MeshRendererTest, MaterialGivesAnOwnCopyOnceAndLeavesTheSharedOneAlone) {
    const MaterialRef shared = std::make_shared<Material>("Railcar", kBlue);
    MeshRenderer* a = MakeRenderer(shared);
    MeshRenderer* b = MakeRenderer(shared);

    const MaterialRef own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // the same copy from then on
    // The copy takes the shared one's place in the renderer, so sharedMaterial() no longer returns
    // what was set.
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(own->color(), kBlue);

    // Painting the copy red must reach neither the original nor the other renderer that still uses
    // it.
    own->setColor(kRed);
    EXPECT_EQ(shared->color(), kBlue);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial()->color(), kBlue);
}

TEST_F(MeshRendererTest, NewSharedMaterialIsCopiedAgainOnTheNextMaterialCall) {
    const MaterialRef first = std::make_shared<Material>("First", kBlue);
    const MaterialRef second = std::make_shared<Material>("Second", kRed);
    MeshRenderer* r = MakeRenderer(first);
    const MaterialRef ownFirst = r->material();

    // Setting a shared material drops the private copy; the next material() call must copy the new
    // one, as the red colour shows.
    r->setSharedMaterial(second);
    EXPECT_EQ(r->sharedMaterial(), second);
    const MaterialRef ownSecond = r->material();
    EXPECT_NE(ownSecond, second);
    EXPECT_NE(ownSecond, ownFirst);
    EXPECT_EQ(ownSecond->color(), kRed);

    // The same through the whole slot list; only slot 0 gets a copy.
    const MaterialRef windows = std::make_shared<Material>("Windows");
    // `first` was copied once already, yet setting it again must lead to another copy.
    r->setSharedMaterials({first, windows});
    const MaterialRef own = r->material();
    EXPECT_NE(own, first);
    EXPECT_EQ(r->sharedMaterials()[1], windows);
}

// With no slot to copy from, the first call creates a material and stores it in a new slot, which
// is why the second call returns the same one.
TEST_F(MeshRendererTest, MaterialOfARendererWithoutMaterialsMakesOne) {
    MeshRenderer* r = SceneObject::Create("Bare")->AddComponent<MeshRenderer>();
    const MaterialRef own = r->material();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(r->material(), own);
    EXPECT_EQ(r->sharedMaterials().size(), 1u);
}

}  // namespace
}  // namespace ym
