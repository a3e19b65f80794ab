/*
 * Checks that a track reaches the property it names and leaves the rest alone. A table of cases
 * drives one parameterised test: set up a target, animate one property for eight frames, read it
 * back as a Vec4 and compare. The cases cover transforms, UI components, materials and the kinds
 * of interpolation. Separate tests then look at the targets themselves: renderers that share a
 * material, tracks whose target does not exist, and a target that is destroyed and created again
 * under the same name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AnimationTestSupport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ym {
namespace {

using test::kDt;
using Interp = Keyframe::Interpolation;

// Compares with a tolerance because rotations and blends do not come out exact in floats.
void ExpectNear(const Vec4& a, const Vec4& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
    EXPECT_NEAR(a.w, b.w, eps);
}

// Describes one run of the test. `setup` is called before the clip is attached, and `read` fills
// the components it has no use for with 0, so that every kind of property can be compared in the
// same way.
struct PropertyCase {
    const char* name;
    const char* property;
    std::vector<Keyframe> keys;               // sampled at t = 0.5
    std::function<void(SceneObject&)> setup;  // the target's starting state and components
    std::function<Vec4(SceneObject&)> read;   // what the property shows
    Vec4 expected;
};

// Shows a case by its name in failure messages.
void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

// Components left out are 0, matching what the readers put there.
Vec4 V(float x, float y = 0, float z = 0, float w = 0) {
    return {x, y, z, w};
}

// For properties every object has, where no component needs adding.
void None(SceneObject&) {}

// The expected values are what the keys give halfway through the first second. Where only one axis
// or channel is animated, the starting values of the others are part of the result, so a track
// that overwrites them fails.
std::vector<PropertyCase> Cases() {
    auto position = [](SceneObject& o) { return Vec4(o.localPosition(), 0); };
    auto scale = [](SceneObject& o) { return Vec4(o.localScale(), 0); };
    // Reads a rotation by turning the z axis, because different Euler angles can describe the same
    // rotation. Half of 180 degrees about y turns (0, 0, 1) into (1, 0, 0).
    auto rotated = [](SceneObject& o) { return Vec4(o.rotation() * Vec3(0, 0, 1), 0); };
    // The 60 must still be there after the case that animates sizeDelta.x only.
    auto rect = [](SceneObject& o) { o.AddComponent<RectTransform>()->setSizeDelta({50, 60}); };
    // Starts opaque white, so the alpha-only case can show that red, green and blue stay at 1.
    auto image = [](SceneObject& o) { o.AddComponent<Image>()->setColor({1, 1, 1, 1}); };
    auto renderer = [](SceneObject& o) {
        o.AddComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>("Car", Vec4(1)));
    };
    // Sine and cosine of 45 degrees. At 135 degrees about y the z axis points to (s, 0, -s); the
    // short way from 0 to 270 would pass -45 and give (-s, 0, s).
    const float s = 0.70710678f;
    return {
        {"Position",
         "localPosition",
         {{0.0f, Vec3(0, 0, 0)}, {1.0f, Vec3(2, 4, 6)}},
         None,
         position,
         V(1, 2, 3)},
        {"PositionOneAxisKeepsTheOthers",
         "localPosition.y",
         {{0.0f, 0.0f}, {1.0f, 4.0f}},
         [](SceneObject& o) {
             // The 9 is replaced by half of 4, while 5 and 7 must survive.
             o.setLocalPosition({5, 9, 7});
         },
         position,
         V(5, 2, 7)},
        {"RotationAsEulerDegrees",
         "localRotation",
         {{0.0f, Vec3(0, 0, 0)}, {1.0f, Vec3(0, 180, 0)}},
         None,
         rotated,
         V(1, 0, 0)},
        // Per component: 0 to 270 passes 135, the long way round, which a quaternion blend would not.
        {"RotationInterpolatesPerComponent",
         "localRotation.y",
         {{0.0f, 0.0f}, {1.0f, 270.0f}},
         None,
         rotated,
         V(s, 0, -s)},
        // One axis past 90 degrees (frame 7 gives 98, frame 8 gives 112): the other two must stay 0,
        // though the rotation decomposes into other angles.
        {"RotationOneAxisPastNinety",
         "localRotation.x",
         {{0.0f, 0.0f}, {1.0f, 224.0f}},
         None,
         rotated,
         V(0, -std::sin(glm::radians(112.0f)), std::cos(glm::radians(112.0f)))},
        {"Scale", "localScale", {{0.0f, Vec3(0)}, {1.0f, Vec3(2)}}, None, scale, V(1, 1, 1)},
        {"ScaleOneAxis", "localScale.z", {{0.0f, 1.0f}, {1.0f, 3.0f}}, None, scale, V(1, 1, 2)},
        {"ActiveSteps",
         "active",
         {{0.0f, 1}, {0.75f, 0}},
         [](SceneObject& o) { o.SetActive(false); },
         [](SceneObject& o) { return V(o.activeSelf() ? 1.0f : 0.0f); },
         V(1)},
        {"AnchoredPosition",
         "anchoredPosition",
         {{0.0f, Vec2(0, 0)}, {1.0f, Vec2(-720, 100)}},
         rect,
         [](SceneObject& o) { return Vec4(o.GetComponent<RectTransform>()->anchoredPosition(), 0, 0); },
         V(-360, 50)},
        {"SizeDeltaOneAxis",
         "sizeDelta.x",
         {{0.0f, 0.0f}, {1.0f, 200.0f}},
         rect,
         [](SceneObject& o) { return Vec4(o.GetComponent<RectTransform>()->sizeDelta(), 0, 0); },
         V(100, 60)},
        {"ImageColor",
         "image.color",
         {{0.0f, Vec4(0, 0, 0, 0)}, {1.0f, Vec4(1, 0.5f, 0, 1)}},
         image,
         [](SceneObject& o) { return o.GetComponent<Image>()->color(); },
         V(0.5f, 0.25f, 0, 0.5f)},
        {"ImageAlphaOnly",
         "image.color.a",
         {{0.0f, 0.0f}, {1.0f, 0.5f}},
         image,
         [](SceneObject& o) { return o.GetComponent<Image>()->color(); },
         V(1, 1, 1, 0.25f)},
        {"ImageFillAmount",
         "image.fillAmount",
         {{0.0f, 0.0f}, {1.0f, 1.0f}},
         image,
         [](SceneObject& o) { return V(o.GetComponent<Image>()->fillAmount()); },
         V(0.5f)},
        {"CanvasGroupAlpha",
         "canvasGroup.alpha",
         {{0.0f, 1.0f}, {1.0f, 0.0f}},
         [](SceneObject& o) { o.AddComponent<CanvasGroup>(); },
         [](SceneObject& o) { return V(o.GetComponent<CanvasGroup>()->alpha()); },
         V(0.5f)},
        {"TextColor",
         "text.color",
         {{0.0f, Vec4(1)}, {1.0f, Vec4(0, 0, 0, 1)}},
         [](SceneObject& o) { o.AddComponent<Text>(); },
         [](SceneObject& o) { return o.GetComponent<Text>()->color(); },
         V(0.5f, 0.5f, 0.5f, 1)},
        {"MaterialColor",
         "material.color",
         {{0.0f, Vec4(1, 0, 0, 1)}, {1.0f, Vec4(0, 0, 1, 1)}},
         renderer,
         [](SceneObject& o) { return o.GetComponent<MeshRenderer>()->sharedMaterial()->color(); },
         V(0.5f, 0, 0.5f, 1)},
        {"ConstantKeysHold",
         "localPosition.x",
         {{0.0f, 1.0f, Interp::Constant}, {1.0f, 9.0f}},
         None,
         position,
         V(1)},
        // A quarter of the way: smoothstep(0.25) = 0.15625 of 8, where linear would give 2.
        {"SmoothKeysEase",
         "localPosition.x",
         {{0.0f, 0.0f, Interp::Smooth}, {2.0f, 8.0f}},
         None,
         position,
         V(1.25f)},
    };
}

class PropertyTest : public test::EngineTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyTest, EachPropertyKindIsAppliedToItsTarget) {
    const PropertyCase& c = GetParam();
    // The target is a descendant by path, so that "active" can switch it off without stopping the clip.
    SceneObject* root = SceneObject::Create("root");
    SceneObject* body = SceneObject::Create("Body", root);
    SceneObject* target = SceneObject::Create("Wheel", body);
    c.setup(*target);
    auto clip = std::make_shared<AnimationClip>(c.name);
    // A track that is turned down ends the case here, instead of failing later as a wrong value.
    ASSERT_TRUE(clip->AddTrack("Body/Wheel", c.property, c.keys));
    Animation* a = root->AddComponent<Animation>();
    // As the default clip it starts by itself with the first frame, so no Play is needed.
    a->setClip(clip, "Clip");
    // Every case has its last key after 0.5 s, so no clip has ended when the property is read.
    StepFrames(8, kDt);  // plays automatically; t = 0.5
    ExpectNear(c.read(*target), c.expected);
}

// ValuesIn copies the cases, so the temporary vector need not outlive this statement. Names must
// be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(AllKinds, PropertyTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return std::string(param.param.name); });

using AnimationTargetTest = test::EngineTest;

// Both renderers start from one Material. Animating it directly would recolour b as well, so the
// animated colour must go to a material that belongs to a's renderer alone.
TEST_F(AnimationTargetTest, MaterialColourChangesOnlyThisRenderersOwnInstance) {
    auto shared = std::make_shared<Material>("Car", Vec4(1));
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    a->AddComponent<MeshRenderer>()->setSharedMaterial(shared);
    b->AddComponent<MeshRenderer>()->setSharedMaterial(shared);
    auto clip = std::make_shared<AnimationClip>("Flash");
    clip->AddTrack("", "material.color", {{0.0f, Vec4(0, 1, 0, 1)}});
    // The last argument picks another colour of the material than the default one. Both tracks
    // write to the same instance, and only red is animated here.
    clip->AddTrack("", "material.color.r", {{0.0f, 0.25f}}, "_EmissionColor");
    a->AddComponent<Animation>()->setClip(clip);
    Step(test::kDt);
    ExpectNear(a->GetComponent<MeshRenderer>()->material()->color(), Vec4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(a->GetComponent<MeshRenderer>()->material()->GetColor("_EmissionColor").x, 0.25f);
    // The shared material stays white, which also keeps b white, as checked next.
    ExpectNear(shared->color(), Vec4(1));
    ExpectNear(b->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Vec4(1));
}

TEST_F(AnimationTargetTest, TracksWithoutTheirTargetAreSkipped) {
    SceneObject* root = SceneObject::Create("root");
    auto clip = std::make_shared<AnimationClip>("Mixed");
    clip->AddTrack("Missing/Child", "localPosition.x", {{0.0f, 5.0f}});
    clip->AddTrack("", "image.fillAmount", {{0.0f, 0.5f}});  // the root has no Image
    clip->AddTrack("", "localPosition.y", {{0.0f, 3.0f}});
    // The tracks that cannot be applied come first, so the test also shows that they do not hold
    // up the one after them.
    root->AddComponent<Animation>()->setClip(clip);
    Step(test::kDt);
    EXPECT_FLOAT_EQ(root->localPosition().y, 3.0f);
    // Would be 5 if the track for the missing child fell back to the root.
    EXPECT_FLOAT_EQ(root->localPosition().x, 0.0f);
}

// The Animation must not hold on to a target it found once: after the object is destroyed, the
// path has to lead to the new child.
TEST_F(AnimationTargetTest, ATargetIsFoundAgainWhenTheOldOneIsGone) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* first = SceneObject::Create("Wheel", root);
    auto wheelClip = std::make_shared<AnimationClip>("Wheel");
    wheelClip->setWrapMode(WrapMode::Loop);
    wheelClip->AddTrack("Wheel", "localPosition.x", {{0.0f, 0.0f}, {1.0f, 1.0f}});
    root->AddComponent<Animation>()->setClip(wheelClip);
    StepFrames(4, test::kDt);
    EXPECT_FLOAT_EQ(first->localPosition().x, 0.25f);

    // `first` must not be used from here on.
    Destroy(first);
    SceneObject* second = SceneObject::Create("Wheel", root);  // same name, a new object
    StepFrames(3, test::kDt);
    // The clip runs on while the target changes, so frames 5 to 7 write 0.3125, 0.375 and 0.4375.
    // Comparing with "greater than 0.25" accepts the new object being found in any of these
    // frames.
    EXPECT_GT(second->localPosition().x, 0.25f);
}

}  // namespace
}  // namespace ym
