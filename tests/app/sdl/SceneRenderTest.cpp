// Pictures of small scenes: where things show, how they are lit and shadowed, outlines, blending,
// particles and labels in the world.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "RenderScene.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Layers.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Text.h"

namespace ym {
namespace {

constexpr Vec4 kRed{0.9f, 0.12f, 0.1f, 1.0f};
constexpr Vec4 kBlue{0.1f, 0.2f, 0.95f, 1.0f};

bool Reddish(uint32_t p) {
    return test::Red(p) > 120 && test::Red(p) > 2 * test::Green(p) && test::Red(p) > 2 * test::Blue(p);
}
bool Bluish(uint32_t p) {
    return test::Blue(p) > 120 && test::Blue(p) > 2 * test::Red(p) && test::Blue(p) > test::Green(p);
}

using test::CountDifferent;

class SceneRenderTest : public test::RenderTest {
protected:
    MeshRenderer* AddBox(const Vec4& color, const Vec3& position, const Vec3& size = Vec3(1.0f)) {
        return test::AddModel("Box", test::BoxMesh(size, Vec3(0.0f, size.y * 0.5f, 0.0f)), color, position);
    }
};

class SceneBoxPlacementTest : public SceneRenderTest, public testing::WithParamInterface<Vec3> {};

TEST_P(SceneBoxPlacementTest, BoxShowsItsColourWhereTheCameraProjectsIt) {
    BuildStage();
    MeshRenderer* box = AddBox(kRed, GetParam());
    const Vec3 top = GetParam() + Vec3(0.0f, 1.0f, 0.0f);
    const Screenshot& frame = Frame();
    EXPECT_TRUE(Reddish(PixelAt(frame, PixelOf(top)))) << std::hex << PixelAt(frame, PixelOf(top));
    // Beside it, the ground.
    EXPECT_FALSE(Reddish(PixelAt(frame, PixelOf(GetParam() + Vec3(-2.0f, 0.0f, 0.0f)))));
    // Moved away, it no longer shows there.
    box->sceneObject().setPosition(GetParam() + Vec3(0.0f, 0.0f, 4.0f));
    EXPECT_FALSE(Reddish(PixelAt(Frame(), PixelOf(top))));
}

INSTANTIATE_TEST_SUITE_P(Places, SceneBoxPlacementTest,
                         testing::Values(Vec3(0.0f), Vec3(1.5f, 0.0f, -1.0f), Vec3(-1.5f, 0.0f, 2.0f)));

struct ShadowCase {
    const char* name;
    std::function<void(Light&, MeshRenderer& box, MeshRenderer& ground)> change;
    bool shadowed;
};

class SceneShadowTest : public SceneRenderTest, public testing::WithParamInterface<ShadowCase> {};

TEST_P(SceneShadowTest, GroundIsDarkerWhereTheBoxBlocksTheSun) {
    BuildStage();
    MeshRenderer* box = AddBox(kRed, Vec3(0.0f));
    GetParam().change(*sun, *box, *ground);
    const Screenshot& frame = Frame();
    // The sun travels right and down at 45 degrees: the unit box's shadow covers x from 0.5 to 1.5.
    const int shade = test::Brightness(PixelAt(frame, PixelOf({1.0f, 0.0f, 0.0f})));
    const int open = test::Brightness(PixelAt(frame, PixelOf({-1.5f, 0.0f, 0.0f})));
    const int far = test::Brightness(PixelAt(frame, PixelOf({2.1f, 0.0f, 0.0f})));
    if (GetParam().shadowed) {
        EXPECT_LT(shade, open * 0.75) << "shadow " << shade << ", open ground " << open;
        // The shadow ends where the box's does: the ground past it is lit again.
        EXPECT_NEAR(far, open, 6);
    } else {
        EXPECT_NEAR(shade, open, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SceneShadowTest,
    testing::Values(ShadowCase{"Casts", [](Light&, MeshRenderer&, MeshRenderer&) {}, true},
                    ShadowCase{"BoxDoesNotCast",
                               [](Light&, MeshRenderer& b, MeshRenderer&) { b.setCastShadows(false); },
                               false},
                    // Merged with what else stands still, its shadow kept from frame to frame.
                    ShadowCase{"StaticBoxOnStaticGround",
                               [](Light&, MeshRenderer& b, MeshRenderer& g) {
                                   b.setStatic(true);
                                   g.setStatic(true);
                               },
                               true},
                    ShadowCase{"StaticBoxDoesNotCast",
                               [](Light&, MeshRenderer& b, MeshRenderer&) {
                                   b.setStatic(true);
                                   b.setCastShadows(false);
                               },
                               false},
                    ShadowCase{"GroundDoesNotReceive",
                               [](Light&, MeshRenderer&, MeshRenderer& g) { g.setReceiveShadows(false); },
                               false},
                    ShadowCase{"LightWithoutShadows",
                               [](Light& l, MeshRenderer&, MeshRenderer&) { l.setShadows(false); }, false},
                    ShadowCase{"LightNotOnTheBoxLayer",
                               [](Light& l, MeshRenderer& b, MeshRenderer&) {
                                   b.sceneObject().setLayer(3);
                                   l.setCullingMask(Layers::kAll & ~Layers::Mask(3));
                               },
                               false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SceneRenderTest, UnlitMaterialShowsItsColourAsIsAndLitFacesFollowTheLight) {
    BuildStage();
    const Vec4 teal{0.2f, 0.6f, 0.4f, 1.0f};
    MeshRenderer* unlit = AddBox(teal, {-1.5f, 0.0f, 0.0f});
    unlit->sharedMaterial()->setLit(false);
    AddBox(teal, {1.5f, 0.0f, 0.0f});
    const Screenshot& frame = Frame();
    EXPECT_LE(test::ChannelDistance(PixelAt(frame, PixelOf({-1.5f, 1.0f, 0.0f})), test::Rgba8(teal)), 1);
    // The sun comes from the left: of the lit box's faces the camera sees, the top is brighter than
    // the front, which gets only the ambient light.
    const int top = test::Brightness(PixelAt(frame, PixelOf({1.5f, 1.0f, 0.0f})));
    const int front = test::Brightness(PixelAt(frame, PixelOf({1.5f, 0.3f, -0.5f})));
    EXPECT_GT(top, front + 40);
    sun->setIntensity(0.0f);
    EXPECT_LT(test::Brightness(PixelAt(Frame(), PixelOf({1.5f, 1.0f, 0.0f}))), 10);
}

class SceneMirrorTest : public SceneRenderTest, public testing::WithParamInterface<Vec3> {};

TEST_P(SceneMirrorTest, MirroredObjectsStillShowTheirOutsides) {
    BuildStage();
    MeshRenderer* box = AddBox(kRed, Vec3(0.0f));
    const Vec2 top = PixelOf({0.0f, 1.0f, 0.0f});
    const Vec2 front = PixelOf({0.0f, 0.5f, -0.5f});
    const Screenshot plain = Frame();
    // Scaled about the box's middle, so that it stays where it was.
    const Vec3 scale = GetParam();
    box->sceneObject().setLocalScale(scale);
    box->sceneObject().setPosition({0.0f, scale.y < 0.0f ? 1.0f : 0.0f, 0.0f});
    const Screenshot& mirrored = Frame();
    EXPECT_LE(test::ChannelDistance(PixelAt(mirrored, top), PixelAt(plain, top)), 3);
    EXPECT_LE(test::ChannelDistance(PixelAt(mirrored, front), PixelAt(plain, front)), 3);
}

INSTANTIATE_TEST_SUITE_P(Scales, SceneMirrorTest,
                         testing::Values(Vec3(-1.0f, 1.0f, 1.0f), Vec3(1.0f, -1.0f, 1.0f),
                                         Vec3(-1.0f, -1.0f, -1.0f)));

TEST_F(SceneRenderTest, CameraCullingMaskPicksLayersAndLaterCamerasDrawOver) {
    BuildStage();
    MeshRenderer* box = AddBox(kRed, Vec3(0.0f));
    box->sceneObject().setLayer(3);
    camera->setCullingMask(Layers::kAll & ~Layers::Mask(3));
    const Vec2 top = PixelOf({0.0f, 1.0f, 0.0f});
    EXPECT_FALSE(Reddish(PixelAt(Frame(), top)));

    // A second camera at the same place draws only layer 3, over the first one's picture.
    SceneObject* second = SceneObject::Create("Overlay Camera");
    second->setPosition(camera->sceneObject().position());
    second->setRotation(camera->sceneObject().rotation());
    Camera* overlay = second->AddComponent<Camera>();
    overlay->setFieldOfView(camera->fieldOfView());
    overlay->setClearFlags(Camera::ClearFlags::Depth);
    overlay->setCullingMask(Layers::Mask(3));
    overlay->setDepth(1.0f);
    const Screenshot& both = Frame();
    EXPECT_TRUE(Reddish(PixelAt(both, top)));
    EXPECT_EQ(renderer.stats().cameras, 2);
    // The ground, which only the first camera takes, is still there.
    EXPECT_FALSE(Reddish(PixelAt(both, PixelOf({-2.0f, 0.0f, 0.0f}))));
}

TEST_F(SceneRenderTest, SubmeshesTakeTheirSlotsMaterials) {
    BuildStage();
    auto mesh = test::BoxMesh({1.0f, 1.0f, 1.0f}, {-0.6f, 0.5f, 0.0f});
    auto right = test::BoxMesh({1.0f, 1.0f, 1.0f}, {0.6f, 0.5f, 0.0f});
    const auto leftCount = static_cast<uint32_t>(mesh->indices.size());
    const auto base = static_cast<uint32_t>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), right->vertices.begin(), right->vertices.end());
    mesh->normals.insert(mesh->normals.end(), right->normals.begin(), right->normals.end());
    for (uint32_t i : right->indices) mesh->indices.push_back(base + i);
    MeshRenderer* model = test::AddModel("Pair", mesh, kRed, Vec3(0.0f));
    model->setSharedMaterials(
        {std::make_shared<Material>("Red", kRed), std::make_shared<Material>("Blue", kBlue)});

    // One index list: the whole mesh is drawn with slot 0.
    const Screenshot& single = Frame();
    EXPECT_TRUE(Reddish(PixelAt(single, PixelOf({-0.6f, 1.0f, 0.0f}))));
    EXPECT_TRUE(Reddish(PixelAt(single, PixelOf({0.6f, 1.0f, 0.0f}))));

    mesh->submeshes = {{0u, leftCount}, {leftCount, static_cast<uint32_t>(right->indices.size())}};
    const Screenshot& split = Frame();
    EXPECT_TRUE(Reddish(PixelAt(split, PixelOf({-0.6f, 1.0f, 0.0f}))));
    EXPECT_TRUE(Bluish(PixelAt(split, PixelOf({0.6f, 1.0f, 0.0f}))));
}

TEST_F(SceneRenderTest, AMeshWithoutAWholeTriangleCostsNoDraw) {
    BuildStage();
    const Screenshot stage = Frame();
    const RenderStats before = renderer.stats();
    // Two corners of a triangle, plain and outlined, in plain view and in the sun.
    auto corners = test::BoxMesh(Vec3(1.0f), Vec3(0.0f, 0.5f, 0.0f));
    corners->indices.resize(2);
    test::AddModel("Plain", corners, kRed, Vec3(-0.6f, 0.0f, 0.0f));
    test::AddModel("Outlined", corners, kRed, Vec3(0.6f, 0.0f, 0.0f))
        ->sceneObject()
        .setLayer(Layers::kOutlines);
    const Screenshot& after = Frame();
    ASSERT_TRUE(renderer.stats().drawn);
    EXPECT_EQ(CountDifferent(stage, after, 0), 0);
    EXPECT_EQ(renderer.stats().drawCalls, before.drawCalls);
    EXPECT_EQ(renderer.stats().meshes, before.meshes);
    EXPECT_EQ(renderer.stats().shadowCasters, before.shadowCasters);
    EXPECT_EQ(renderer.stats().outlined, 0);
}

TEST_F(SceneRenderTest, TransparentMaterialsBlendBackToFrontOverOpaqueOnes) {
    BuildStage();
    sun->setShadows(false);
    auto sheet = [&](const char* name, const Vec4& color, float height) {
        MeshRenderer* r = test::AddModel(name, test::GroundMesh(6.0f), color, {0.0f, height, 0.0f});
        r->sharedMaterial()->setTransparent(true);
        r->sharedMaterial()->setLit(false);
        r->setCastShadows(false);
        return r;
    };
    const Vec2 spot = PixelOf({0.0f, 0.0f, 0.0f});
    const uint32_t bare = PixelAt(Frame(), spot);
    // Made near one first: drawing in the order made would put the far one on top.
    sheet("Near", {1.0f, 0.0f, 0.0f, 0.5f}, 2.0f);
    sheet("Far", {0.0f, 0.0f, 1.0f, 0.5f}, 1.0f);
    const uint32_t both = PixelAt(Frame(), spot);
    // Near over (far over ground): red weighs a half, blue a quarter, the ground a quarter.
    EXPECT_NEAR(test::Red(both), 0.5 * 255 + 0.25 * test::Red(bare), 4);
    EXPECT_NEAR(test::Blue(both), 0.25 * 255 + 0.25 * test::Blue(bare), 4);
    EXPECT_NEAR(test::Green(both), 0.25 * test::Green(bare), 4);

    // Fully transparent materials are not drawn at all.
    const int draws = renderer.stats().meshes;
    sheet("Invisible", {1.0f, 1.0f, 1.0f, 0.0f}, 3.0f);
    EXPECT_EQ(PixelAt(Frame(), spot), both);
    EXPECT_EQ(renderer.stats().meshes, draws);
}

TEST_F(SceneRenderTest, OutlinesLayerAddsABandAroundTheSilhouette) {
    BuildStage();
    sun->setShadows(false);  // so that only the box differs from the empty ground
    MeshRenderer* box = AddBox(kBlue, Vec3(0.0f), {1.0f, 1.0f, 1.6f});
    box->sceneObject().SetActive(false);
    const Screenshot empty = Frame();
    box->sceneObject().SetActive(true);
    const Screenshot plain = Frame();
    box->sceneObject().setLayer(Layers::kOutlines);
    const Screenshot outlined = Frame();
    EXPECT_EQ(renderer.stats().outlined, 1);

    const int width = empty.width();
    const int height = empty.height();
    std::vector<bool> object(static_cast<std::size_t>(width * height));
    std::vector<Vec2> silhouette;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (test::ChannelDistance(empty.PixelAt(x, y), plain.PixelAt(x, y)) > 4) {
                object[static_cast<std::size_t>(y * width + x)] = true;
                silhouette.emplace_back(static_cast<float>(x), static_cast<float>(y));
            }
    ASSERT_GT(silhouette.size(), 100u);
    // Well inside: every pixel within two of it belongs to the object too.
    auto interior = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height ||
                    !object[static_cast<std::size_t>(ny * width + nx)])
                    return false;
            }
        return true;
    };
    int band = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (test::ChannelDistance(plain.PixelAt(x, y), outlined.PixelAt(x, y)) <= 4) continue;
            // The object itself is drawn as usual; the band lies just outside it.
            EXPECT_FALSE(interior(x, y)) << "(" << x << ", " << y << ") changed inside the object";
            const Vec2 p(static_cast<float>(x), static_cast<float>(y));
            float nearest = 1e9f;
            for (const Vec2& o : silhouette) nearest = std::min(nearest, glm::length(o - p));
            EXPECT_LE(nearest, 5.0f) << "(" << x << ", " << y << ") is far from the object";
            ++band;
        }
    }
    // A band a few pixels wide around the whole silhouette, in warm yellow.
    EXPECT_GT(band, 60);
    const uint32_t centre = PixelAt(outlined, PixelOf({0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(centre, PixelAt(plain, PixelOf({0.0f, 1.0f, 0.0f})));
    int yellow = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = outlined.PixelAt(x, y);
            if (test::Red(p) > 200 && test::Green(p) > 160 && test::Blue(p) < 120) ++yellow;
        }
    EXPECT_GT(yellow, 40);

    // Back on its own layer, the outline goes.
    box->sceneObject().setLayer(Layers::kDefault);
    EXPECT_EQ(CountDifferent(Frame(), plain, 0), 0);
}

class SceneOutlineCornerTest : public SceneRenderTest, public testing::WithParamInterface<bool> {};

// A hard-edged box turned so that three of its faces show: pushed out along its faces' own normals,
// the faces would part at the corners and leave the silhouette bare there, by about the band's
// width. The band starts at the silhouette, so every silhouette pixel has a band pixel beside it.
TEST_P(SceneOutlineCornerTest, TheBandFollowsEverySilhouettePixelOfAHardEdgedBox) {
    if (!GetParam()) {
        GlesRenderer::Options options;
        options.stencilOutlines = false;
        ASSERT_TRUE(renderer.Initialise(options));
    }
    BuildStage();
    sun->setShadows(false);
    constexpr float kBandWidth = 3.0f;
    renderer.setOutlineWidth(kBandWidth);
    // Above the ground, so that the ground hides none of the band below it.
    MeshRenderer* box = AddBox(kBlue, Vec3(0.0f, 0.8f, 0.0f), Vec3(1.4f));
    box->sceneObject().setRotation(math::Euler(0.0f, 35.0f, 0.0f));
    box->sceneObject().SetActive(false);
    const Screenshot empty = Frame();
    box->sceneObject().SetActive(true);
    const Screenshot plain = Frame();
    box->sceneObject().setLayer(Layers::kOutlines);
    const Screenshot outlined = Frame();
    ASSERT_EQ(renderer.stats().outlined, 1);

    const int width = empty.width();
    const int height = empty.height();
    auto inObject = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               test::ChannelDistance(empty.PixelAt(x, y), plain.PixelAt(x, y)) > 4;
    };
    std::vector<Vec2> band;
    std::vector<Vec2> silhouette;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Vec2 p(static_cast<float>(x), static_cast<float>(y));
            if (!inObject(x, y)) {
                if (test::ChannelDistance(plain.PixelAt(x, y), outlined.PixelAt(x, y)) > 4) band.push_back(p);
            } else if (!inObject(x - 1, y) || !inObject(x + 1, y) || !inObject(x, y - 1) ||
                       !inObject(x, y + 1)) {
                silhouette.push_back(p);
            }
        }
    ASSERT_GT(silhouette.size(), 150u);
    int bare = 0;
    for (const Vec2& s : silhouette) {
        float nearest = 1e9f;
        for (const Vec2& b : band) nearest = std::min(nearest, glm::length(b - s));
        if (nearest > 1.5f) {
            ++bare;
            ADD_FAILURE() << "no band beside the silhouette at (" << s.x << ", " << s.y
                          << "): the nearest is " << nearest << " pixels away";
            if (bare >= 5) break;
        }
    }
    EXPECT_EQ(bare, 0);
}

INSTANTIATE_TEST_SUITE_P(Stencil, SceneOutlineCornerTest, testing::Bool(), [](const auto& test) {
    return std::string(test.param ? "StencilBuffer" : "CullFrontFallback");
});

TEST_F(SceneRenderTest, ParticleBurstShowsAndGoesWhenItsParticlesDie) {
    BuildStage();
    sun->setShadows(false);
    const Screenshot before = Frame();
    SceneObject* fx = SceneObject::Create("Burst");
    fx->setPosition({0.0f, 1.0f, 0.0f});
    auto* particles = fx->AddComponent<ParticleSystem>();
    ParticleSystem::Settings settings;
    settings.looping = false;
    settings.emissionRate = 0.0f;
    settings.startLifetime = 0.5f;
    settings.startSpeed = 2.0f;
    settings.startSize = 0.4f;
    settings.shape = ParticleSystem::Shape::Sphere;
    settings.startColor = ParticleSystem::StartColor::Single({1.0f, 0.9f, 0.1f, 1.0f});
    particles->setSettings(settings);
    particles->Emit(40);
    const Screenshot during = Frame();
    EXPECT_EQ(renderer.stats().particles, 40);
    EXPECT_GT(CountDifferent(before, during), 150);
    // One instanced draw for the whole burst.
    EXPECT_EQ(renderer.stats().drawCalls, 2) << "the ground and the particles";

    StepSeconds(0.6);
    EXPECT_EQ(CountDifferent(before, Frame(), 0), 0);
    EXPECT_EQ(renderer.stats().particles, 0);
}

TEST_F(SceneRenderTest, ParticlesOnLayersTheCameraSkipsAreNotDrawn) {
    BuildStage();
    SceneObject* fx = SceneObject::Create("Burst");
    fx->setLayer(4);
    auto* particles = fx->AddComponent<ParticleSystem>();
    particles->Emit(10);
    camera->setCullingMask(Layers::kAll & ~Layers::Mask(4));
    Frame();
    EXPECT_EQ(renderer.stats().particles, 0);
}

TEST_F(SceneRenderTest, TextOutsideAnyCanvasIsALabelInTheWorld) {
    BuildStage();
    sun->setShadows(false);
    const Screenshot before = Frame();
    SceneObject* holder = SceneObject::Create("Turns");
    holder->setPosition({0.0f, 1.5f, 0.0f});
    auto* label = holder->AddComponent<Text>();
    label->setText("8");
    label->setBold(true);
    label->setFontSize(2.0f);
    label->setColor({1.0f, 1.0f, 1.0f, 1.0f});
    const Screenshot after = Frame();
    EXPECT_EQ(renderer.stats().labels, 1);

    // White pixels, around where the object is, about as tall as the font size projects to.
    const Vec2 centre = PixelOf(holder->position());
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (test::ChannelDistance(before.PixelAt(x, y), after.PixelAt(x, y)) <= 30) continue;
            top = std::min(top, static_cast<float>(y));
            bottom = std::max(bottom, static_cast<float>(y));
            left = std::min(left, static_cast<float>(x));
            right = std::max(right, static_cast<float>(x));
        }
    ASSERT_LT(top, bottom) << "no label drawn";
    EXPECT_NEAR((top + bottom) * 0.5f, centre.y, 6.0f);
    EXPECT_NEAR((left + right) * 0.5f, centre.x, 6.0f);
    const float em = PixelOf(holder->position() - camera->sceneObject().up()).y - centre.y;
    const float em2 = std::abs(em) * 2.0f;  // the font size is 2 units
    EXPECT_GT(bottom - top, em2 * 0.5f);
    EXPECT_LT(bottom - top, em2 * 1.1f);

    // The label faces the camera: a turned object does not turn it.
    holder->setRotation(math::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(CountDifferent(after, Frame(), 0), 0);
}

TEST_F(SceneRenderTest, BoxesSharingAMeshAreOneDrawAndTheMeshIsUploadedOnce) {
    BuildStage();
    sun->setShadows(false);
    const MeshRef shared = test::BoxMesh(Vec3(0.8f));
    for (int i = 0; i < 4; ++i)
        test::AddModel("Box", shared, i % 2 ? kRed : kBlue, {static_cast<float>(i) - 1.5f, 0.4f, 0.0f});
    const Screenshot& frame = Frame();
    // Each in its own place and colour.
    for (int i = 0; i < 4; ++i) {
        const uint32_t top = PixelAt(frame, PixelOf({static_cast<float>(i) - 1.5f, 0.8f, 0.0f}));
        EXPECT_TRUE(i % 2 ? Reddish(top) : Bluish(top)) << "box " << i << std::hex << " shows " << top;
    }
    const RenderStats first = renderer.stats();
    EXPECT_EQ(first.cameras, 1);
    EXPECT_EQ(first.meshes, 5);
    EXPECT_EQ(first.drawCalls, 2) << "the four boxes, whatever their colours, and the ground";
    EXPECT_EQ(first.draws(RenderStats::Pass::Scene), 2);
    EXPECT_EQ(first.triangles, 4 * 12 + 2);
    EXPECT_EQ(first.meshUploads, 2u) << "the boxes share one mesh";
    StepFrames(5);
    EXPECT_EQ(renderer.stats().meshUploads, 2u);

    // Shadows add a pass over the casters (the ground does not cast).
    sun->setShadows(true);
    Frame();
    EXPECT_EQ(renderer.stats().shadowCasters, 4);
    EXPECT_EQ(renderer.stats().draws(RenderStats::Pass::Shadow), 1);
    EXPECT_EQ(renderer.stats().drawCalls, 2 + 1);
    EXPECT_EQ(renderer.stats().triangles, 4 * 12 * 2 + 2);

    // Objects the camera cannot see cost no draw (the ground's bounds still reach into the view).
    camera->sceneObject().setRotation(math::LookRotation(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)));
    sun->setShadows(false);
    Frame();
    EXPECT_EQ(renderer.stats().meshes, 1);
    EXPECT_EQ(renderer.stats().triangles, 2);
}

TEST_F(SceneRenderTest, BuffersOfMeshesNobodyHoldsAreFreed) {
    BuildStage();
    MeshRenderer* box = AddBox(kRed, Vec3(0.0f));
    Frame();
    const std::size_t withBox = renderer.cachedMeshes();
    Destroy(&box->sceneObject());
    StepFrames(2 * 120);
    EXPECT_EQ(renderer.cachedMeshes(), withBox - 1);
}

}  // namespace
}  // namespace ym
