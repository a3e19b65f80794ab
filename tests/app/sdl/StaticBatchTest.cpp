// Renderers marked static are merged into a few meshes and their shadows kept: the pictures must be
// those of the same renderers drawn one by one, whatever changes, in fewer draws. (Merged meshes
// are placed on the CPU rather than the GPU: the last bit of a corner can differ, and so a pixel
// on an edge here and there.)

#include "platform/sdl/StaticBatch.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RenderScene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshFilter.h"

namespace ym {
namespace {

constexpr Vec4 kRed{0.9f, 0.12f, 0.1f, 1.0f};
constexpr Vec4 kBlue{0.1f, 0.2f, 0.95f, 1.0f};

// The same picture but for a few pixels on edges.
void ExpectAlike(const Screenshot& a, const Screenshot& b) {
    EXPECT_LE(test::CountDifferent(a, b, 24), 12);
}

class StaticBatchTest : public test::RenderTest {
protected:
    // Six boxes of six heights in a row on the ground (six meshes, six draws on their own), red and
    // blue by turns, the red ones sharing one material and the blue ones another.
    void BuildYard() {
        BuildStage();
        red = std::make_shared<Material>("Red", kRed);
        blue = std::make_shared<Material>("Blue", kBlue);
        for (int i = 0; i < 6; ++i) {
            const float height = 0.4f + 0.25f * static_cast<float>(i % 3) + (i == 2 || i == 3 ? 0.6f : 0.0f);
            MeshRenderer* box = test::AddModel(
                "Box", test::BoxMesh(Vec3(0.6f, height, 0.6f), Vec3(0.0f, height * 0.5f, 0.0f)), kRed,
                {static_cast<float>(i) - 2.5f, 0.0f, 0.5f});
            box->setSharedMaterial(i % 2 ? blue : red);
            boxes.push_back(box);
        }
    }
    void MarkStatic(bool marked) {
        ground->setStatic(marked);
        for (MeshRenderer* box : boxes) box->setStatic(marked);
    }
    // The scene as it is now, drawn renderer by renderer by a renderer that has kept nothing.
    Screenshot DrawnApart() {
        MarkStatic(false);
        GlesRenderer fresh;
        EXPECT_TRUE(fresh.Initialise());
        engine->SetRenderer(&fresh);
        Screenshot picture = Frame();
        engine->SetRenderer(&renderer);
        MarkStatic(true);
        return picture;
    }

public:
    MaterialRef red;
    MaterialRef blue;
    std::vector<MeshRenderer*> boxes;
};

TEST_F(StaticBatchTest, MergedRenderersCostADrawPerMaterialAndLookTheSame) {
    BuildYard();
    const Screenshot apart = Frame();
    const int apartDraws = renderer.stats().draws(RenderStats::Pass::Scene);
    MarkStatic(true);
    const Screenshot& merged = Frame();
    ExpectAlike(apart, merged);
    EXPECT_EQ(renderer.stats().staticMerges, 1);
    // Red, blue and the ground.
    EXPECT_EQ(renderer.stats().draws(RenderStats::Pass::Scene), 3);
    EXPECT_EQ(apartDraws, 7);
    // Nothing changed: nothing is merged again, nor are the static shadows drawn again.
    Frame();
    EXPECT_EQ(renderer.stats().staticMerges, 0);
    EXPECT_EQ(renderer.stats().staticShadowRedraws, 0);
}

struct StaticChange {
    const char* name;
    std::function<void(StaticBatchTest&, std::vector<MeshRenderer*>&)> change;
    bool merges;  // whether the change makes a new merge
};

class StaticBatchChangeTest : public StaticBatchTest, public testing::WithParamInterface<StaticChange> {};

// Each change shows at once, as it would without the mark: compared with the same scene drawn
// renderer by renderer.
TEST_P(StaticBatchChangeTest, AChangeShowsInTheNextFrame) {
    BuildYard();
    MarkStatic(true);
    StepFrames(2);
    GetParam().change(*this, boxes);
    Step();  // a destruction takes effect at the end of this frame
    const Screenshot merged = Frame();
    ExpectAlike(DrawnApart(), merged);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticBatchChangeTest,
    testing::Values(
        StaticChange{"Moved",
                     [](StaticBatchTest&, auto& b) {
                         b[1]->sceneObject().setPosition({-1.5f, 0.0f, -1.5f});
                     },
                     true},
        StaticChange{"Turned",
                     [](StaticBatchTest&, auto& b) {
                         b[2]->sceneObject().setRotation(math::Euler(0.0f, 40.0f, 25.0f));
                     },
                     true},
        StaticChange{"Mirrored",
                     [](StaticBatchTest&, auto& b) {
                         b[3]->sceneObject().setLocalScale({-1.0f, 1.2f, 1.0f});
                     },
                     true},
        StaticChange{"Hidden", [](StaticBatchTest&, auto& b) { b[4]->sceneObject().SetActive(false); }, true},
        StaticChange{"RendererOff", [](StaticBatchTest&, auto& b) { b[0]->setEnabled(false); }, true},
        StaticChange{"Destroyed",
                     [](StaticBatchTest&, auto& b) {
                         Destroy(&b[5]->sceneObject());
                         b.pop_back();  // gone at the end of the frame
                     },
                     true},
        StaticChange{"OtherMaterial",
                     [](StaticBatchTest&, auto& b) {
                         b[0]->setSharedMaterial(
                             std::make_shared<Material>("Green", Vec4(0.1f, 0.8f, 0.2f, 1.0f)));
                     },
                     true},
        // A colour is read at every draw: no new merge.
        StaticChange{"SharedColour",
                     [](StaticBatchTest& yard, auto&) {
                         yard.blue->setColor({0.95f, 0.8f, 0.1f, 1.0f});
                     },
                     false},
        StaticChange{"ShadowsOff", [](StaticBatchTest&, auto& b) { b[2]->setCastShadows(false); }, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(StaticBatchChangeTest, MergesAgainOnlyWhenWhatIsMergedChanges) {
    BuildYard();
    MarkStatic(true);
    StepFrames(2);
    GetParam().change(*this, boxes);
    int merges = 0;
    for (int i = 0; i < 3; ++i) {
        Step();
        merges += renderer.stats().staticMerges;
    }
    EXPECT_EQ(merges, GetParam().merges ? 1 : 0);
}

TEST_F(StaticBatchTest, StaticShadowsAreDrawnOnlyWhenWhatStandsStillChanges) {
    BuildYard();
    MarkStatic(true);
    // One box that moves, beside the rest.
    MeshRenderer* mover = test::AddModel("Mover", test::BoxMesh(Vec3(0.5f), Vec3(0.0f, 0.25f, 0.0f)), kRed,
                                         {0.0f, 0.0f, -1.5f});
    Frame();
    EXPECT_EQ(renderer.stats().staticShadowRedraws, 1);
    for (int i = 0; i < 3; ++i) {
        mover->sceneObject().setPosition(
            {-1.0f + static_cast<float>(i), 0.0f, -1.2f + 0.6f * static_cast<float>(i)});
        Frame();
        EXPECT_EQ(renderer.stats().staticShadowRedraws, 0) << "frame " << i;
        EXPECT_EQ(renderer.stats().draws(RenderStats::Pass::Shadow), 1) << "only the moving box";
    }
    // The same shadows as when every caster is drawn into the map afresh.
    const Screenshot kept = Frame();
    ExpectAlike(DrawnApart(), kept);
    boxes[2]->sceneObject().setPosition({-0.5f, 0.0f, -0.5f});
    Frame();
    EXPECT_EQ(renderer.stats().staticShadowRedraws, 1);
}

// What the merge cannot hold is drawn on its own, and still shows.
TEST_F(StaticBatchTest, OutlinedAndBlendedRenderersAreNotMerged) {
    auto box = [] {
        SceneObject* o = SceneObject::Create("Box");
        o->AddComponent<MeshFilter>()->setSharedMesh(test::BoxMesh(Vec3(1.0f)));
        return o->AddComponent<MeshRenderer>();
    };
    MeshRenderer* plain = box();
    plain->setSharedMaterial(std::make_shared<Material>());
    EXPECT_TRUE(StaticBatch::Accepts(*plain, Layers::kDefault));
    EXPECT_FALSE(StaticBatch::Accepts(*plain, Layers::kOutlines));
    auto glass = std::make_shared<Material>();
    glass->setTransparent(true);
    MeshRenderer* blended = box();
    blended->setSharedMaterials({std::make_shared<Material>(), glass});
    EXPECT_FALSE(StaticBatch::Accepts(*blended, Layers::kDefault));
    MeshRenderer* many = box();
    many->setSharedMaterials(
        std::vector<MaterialRef>(StaticBatch::kMaxSlots + 1, std::make_shared<Material>()));
    EXPECT_FALSE(StaticBatch::Accepts(*many, Layers::kDefault));
}

}  // namespace
}  // namespace ym
