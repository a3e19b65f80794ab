#include "platform/sdl/MeshBatcher.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/sdl/GlMeshCache.h"
#include "platform/sdl/InstanceStream.h"

namespace ym {
namespace {

// Two meshes stand for two kinds of draw; where a draw stands is told by its model's x.
GlMesh g_Cube;
GlMesh g_Ball;

struct Planned {
    const GlMesh* mesh;
    float x;
    float depth;
    Vec4 screen{-0.1f, -0.1f, 0.1f, 0.1f};
};

class MeshBatcherTest : public testing::Test {
protected:
    std::vector<MeshBatcher::Draw> Plan(const std::vector<Planned>& planned) {
        models.clear();
        models.reserve(planned.size());
        std::vector<MeshBatcher::Draw> draws;
        for (const Planned& p : planned) {
            models.push_back(glm::translate(Mat4(1.0f), Vec3(p.x, 0.0f, 0.0f)));
            MeshBatcher::Draw& d = draws.emplace_back();
            d.key.gpu = p.mesh;
            d.key.count = 36;
            d.model = &models.back();
            d.depth = p.depth;
            d.screen = p.screen;
        }
        return draws;
    }
    // The batches as "mesh:x,x ..." with each instance's x, in drawing order.
    std::string Describe() const {
        std::string text;
        for (const MeshBatch& b : batches) {
            if (!text.empty()) text += " ";
            text += b.gpu == &g_Cube ? "cube:" : "ball:";
            for (uint32_t i = 0; i < b.instances; ++i) {
                const float x = instances.instance(b.firstInstance + i).modelRows[0][3];
                if (i > 0) text += ',';
                text += std::to_string(static_cast<int>(x));
            }
        }
        return text;
    }

    std::vector<Mat4> models;
    InstanceStream instances;
    MeshBatcher batcher;
    std::vector<MeshBatch> batches;
};

TEST_F(MeshBatcherTest, OpaqueDrawsOfAKindBecomeOneBatchNearestFirst) {
    auto draws =
        Plan({{&g_Cube, 1, 30}, {&g_Ball, 2, 10}, {&g_Cube, 3, 20}, {&g_Ball, 4, 40}, {&g_Cube, 5, 5}});
    batcher.Group(draws, instances, batches);
    // The cubes' batch holds the nearest draw, so it goes first.
    EXPECT_EQ(Describe(), "cube:5,3,1 ball:2,4");
}

TEST_F(MeshBatcherTest, TheStaticMergesComeAfterTheRestInTheirOwnOrder) {
    auto draws = Plan({{&g_Ball, 1, 30}, {&g_Cube, 2, 1}, {&g_Ball, 3, 2}});
    draws[1].tier = 1;
    draws[2].tier = 2;
    batcher.Group(draws, instances, batches);
    // The nearer cube waits for the ball; the farther ball of a later tier joins its kind.
    EXPECT_EQ(Describe(), "ball:1,3 cube:2");
}

struct ChainCase {
    const char* name;
    std::vector<Planned> draws;
    const char* batches;
};

class MeshBatcherChainTest : public MeshBatcherTest, public testing::WithParamInterface<ChainCase> {};

// Blended draws are drawn far to near where they overlap; those that do not may go together.
TEST_P(MeshBatcherChainTest, BlendedDrawsMergeOnlyWhereTheOrderCannotShow) {
    auto draws = Plan(GetParam().draws);
    batcher.Chain(draws, instances, batches);
    EXPECT_EQ(Describe(), GetParam().batches);
}

const Vec4 kLeft{-0.9f, -0.1f, -0.5f, 0.1f};
const Vec4 kMiddle{-0.2f, -0.1f, 0.2f, 0.1f};
const Vec4 kRight{0.5f, -0.1f, 0.9f, 0.1f};
const Vec4 kWide{-1.0f, -0.1f, 1.0f, 0.1f};

INSTANTIATE_TEST_SUITE_P(
    Cases, MeshBatcherChainTest,
    testing::Values(ChainCase{"FarToNear", {{&g_Cube, 1, 10, kLeft}, {&g_Cube, 2, 30, kRight}}, "cube:2,1"},
                    // A ball between two cubes covers both: three batches, in depth order.
                    ChainCase{"OverlappedBetween",
                              {{&g_Cube, 1, 30, kWide}, {&g_Ball, 2, 20, kWide}, {&g_Cube, 3, 10, kWide}},
                              "cube:1 ball:2 cube:3"},
                    // The near cube is clear of the ball: it joins the far one, drawn before the ball.
                    ChainCase{"ClearOfTheOneBetween",
                              {{&g_Cube, 1, 30, kLeft}, {&g_Ball, 2, 20, kMiddle}, {&g_Cube, 3, 10, kRight}},
                              "cube:1,3 ball:2"},
                    // The near cube is clear of the first ball and joins the far cube; the near ball covers
                    // the near cube, so it may join the first ball only if drawn after both cubes: it does.
                    ChainCase{"BlockedFurtherBack",
                              {{&g_Cube, 1, 40, kLeft},
                               {&g_Ball, 2, 30, kRight},
                               {&g_Cube, 3, 20, kMiddle},
                               {&g_Ball, 4, 10, kWide}},
                              "cube:1,3 ball:2,4"},
                    ChainCase{"OverlapsTheLastOfItsKindToo",
                              {{&g_Ball, 1, 40, kMiddle}, {&g_Cube, 2, 30, kWide}, {&g_Ball, 3, 20, kMiddle}},
                              "ball:1 cube:2 ball:3"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MeshBatcherBoundsTest, ABoxInViewIsBoundedByItsCornersAndOneAcrossTheEyeCoversAll) {
    const Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    const Mat4 view = glm::lookAtLH(Vec3(0.0f, 0.0f, -10.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
    const Mat4 viewProjection = projection * view;
    const Vec4 bounds =
        MeshBatcher::ScreenBounds(viewProjection, Vec3(1.0f, -0.5f, -0.5f), Vec3(2.0f, 0.5f, 0.5f));
    for (int i = 0; i < 8; ++i) {
        const Vec4 clip = viewProjection *
                          Vec4((i & 1) ? 2.0f : 1.0f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
        const Vec2 ndc = Vec2(clip) / clip.w;
        EXPECT_GE(ndc.x, bounds.x - 1e-5f);
        EXPECT_LE(ndc.x, bounds.z + 1e-5f);
        EXPECT_GE(ndc.y, bounds.y - 1e-5f);
        EXPECT_LE(ndc.y, bounds.w + 1e-5f);
    }
    EXPECT_GT(bounds.x, 0.0f) << "right of the centre, where the box is";
    EXPECT_LT(bounds.w - bounds.y, 0.3f);
    EXPECT_EQ(MeshBatcher::ScreenBounds(viewProjection, Vec3(-1.0f, -1.0f, -12.0f), Vec3(1.0f, 1.0f, 0.0f)),
              Vec4(-1.0f, -1.0f, 1.0f, 1.0f));
}

}  // namespace
}  // namespace ym
