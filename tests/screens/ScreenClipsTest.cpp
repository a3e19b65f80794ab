/*
 * Tests the clips that open and close screens. AddAnimations gives a screen one Animation, an
 * UnscaledAnimation to play it and the extra component its clip names call for, looking for each
 * clip in the folder set on ScreenManager and then in Animations. CoPlayAnimation poses the first
 * frame and starts the clip after a number of frames, and AnimationPosition stretches sideways
 * offsets to the screen's width. Bare screens go under the manager's canvas, so Manager() comes
 * before MakeScreen().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screens/AnimationPosition.h"
#include "screens/ScreenController.h"
#include "screens/ScreenTestSupport.h"

namespace ym {
namespace {

using test::ScreenManagerAccess;

class ScreenClipsTest : public test::ScreenTest {
protected:
    // A bare screen object, not opened through the manager.
    SceneObject* MakeScreen() {
        SceneObject* o = SceneObject::Create("Bare", &CanvasObject());
        o->AddComponent<RectTransform>();
        o->AddComponent<test::TestScreen>();
        return o;
    }
    // Counts every component of the type, so a second copy is caught where GetComponent returns a
    // single one.
    template <class T>
    static std::size_t Count(const SceneObject& o) {
        std::vector<T*> found;
        o.GetComponents<T>(found);
        return found.size();
    }
};

// canvasGroups and positions are the counts expected after AddAnimations: Fade clips need a
// CanvasGroup for the alpha, Left, Right, Top and Bottom clips an AnimationPosition, Scale clips
// neither.
struct ExtraCase {
    std::vector<std::string> clips;
    std::size_t canvasGroups;
    std::size_t positions;
};

class AddAnimationsExtras : public ScreenClipsTest, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(AddAnimationsExtras, AddsTheComponentTheClipNamesNeedAndTheClips) {
    Manager();
    SceneObject* screen = MakeScreen();
    Animation* anim =
        ScreenManagerAccess::AddAnimations(screen->GetComponent<test::TestScreen>(), GetParam().clips);

    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim, screen->GetComponent<Animation>());
    EXPECT_FALSE(anim->playAutomatically());
    EXPECT_EQ(Count<UnscaledAnimation>(*screen), 1u);
    EXPECT_EQ(Count<CanvasGroup>(*screen), GetParam().canvasGroups);
    EXPECT_EQ(Count<AnimationPosition>(*screen), GetParam().positions);
    for (const std::string& clip : GetParam().clips) EXPECT_TRUE(anim->HasClip(clip)) << clip;
    EXPECT_TRUE(LogLines(LogSink::Level::Warning).empty());
}

// The third case has three side clips and still expects one AnimationPosition: it is added once
// per screen, not once per clip. The last case needs both extras.
INSTANTIATE_TEST_SUITE_P(KnownNames, AddAnimationsExtras,
                         ::testing::Values(ExtraCase{{"FadeShow", "FadeHide"}, 1, 0},
                                           ExtraCase{{"LeftShow"}, 0, 1},
                                           ExtraCase{{"RightHide", "TopShow", "BottomHide"}, 0, 1},
                                           ExtraCase{{"ScaleShow", "ScaleHide"}, 0, 0},
                                           ExtraCase{{"FadeShow", "LeftHide"}, 1, 1}),
                         [](const auto& param) {
                             // Joins the clip names, as in FadeShowFadeHide, which keeps the test
                             // names unique and made of letters only.
                             std::string name;
                             for (const std::string& clip : param.param.clips) name += clip;
                             return name;
                         });

TEST_F(ScreenClipsTest, EveryScreenClipFileLoadsWithALengthOfAQuarterToAThirdOfASecond) {
    for (const char* name : {"ShieldShow", "ShieldHide", "SceneShieldShow", "SceneShieldHide", "ScaleShow",
                             "ScaleHide", "FadeShow", "FadeHide", "LeftShow", "LeftHide", "RightShow",
                             "RightHide", "TopShow", "TopHide", "BottomShow", "BottomHide"}) {
        AnimationClipRef clip = Resources::Clip(std::string("Animations/") + name);
        ASSERT_NE(clip, nullptr) << name;
        // The accepted range is 0.2 to 0.35 seconds, both ends included.
        EXPECT_GE(clip->length(), 0.2f) << name;
        EXPECT_LE(clip->length(), 0.35f) << name;
    }
    EXPECT_TRUE(LogLines(LogSink::Level::Error).empty());
}

TEST_F(ScreenClipsTest, TheSecondFolderIsTriedWithoutAWarningAndTheFirstWins) {
    ScreenManager::Set({0, 0, 0, 0.8f}, "Screens", "Custom");
    auto custom = std::make_shared<AnimationClip>("Custom FadeShow");
    custom->AddTrack("", "canvasGroup.alpha", {{0.0f, 0.5f}, {0.2f, 1.0f}});
    // Registered in memory under the folder set above plus the clip name, so no file is needed.
    engine->resources().RegisterClip("Custom/FadeShow", custom);
    Manager();

    Animation* anim = ScreenManagerAccess::AddAnimations(MakeScreen()->GetComponent<test::TestScreen>(),
                                                         {"FadeShow", "ScaleShow"});
    EXPECT_EQ(anim->GetClip("FadeShow"), custom);
    // Custom has no ScaleShow, so it comes from Animations. The lookup hands out the same shared
    // clip each time, so equality here means the same object.
    EXPECT_EQ(anim->GetClip("ScaleShow"), Resources::Clip("Animations/ScaleShow"));
    EXPECT_TRUE(LogLines(LogSink::Level::Warning).empty());
}

TEST_F(ScreenClipsTest, AClipFoundNowhereIsWarnedAboutWithTheFirstPathAndKeepsItsExtraComponent) {
    ScreenManager::Set({0, 0, 0, 0.8f}, "Screens", "Custom");
    Manager();
    // No clip files at all: "FadeHide" is found in neither folder.
    engine->resources().setRoot(std::filesystem::temp_directory_path() / "ym-no-such-folder");
    SceneObject* screen = MakeScreen();
    Animation* anim =
        ScreenManagerAccess::AddAnimations(screen->GetComponent<test::TestScreen>(), {"FadeHide", "Nope"});

    EXPECT_FALSE(anim->HasClip("FadeHide"));
    // One warning per clip, naming only the folder tried first, though both were searched.
    EXPECT_EQ(LogLines(LogSink::Level::Warning),
              (std::vector<std::string>{"Animation Clip not found: Custom/FadeHide",
                                        "Animation Clip not found: Custom/Nope"}));
    // The CanvasGroup is chosen by the clip's name, so a missing clip does not stop it from being
    // added.
    EXPECT_EQ(Count<CanvasGroup>(*screen), 1u);
}

TEST_F(ScreenClipsTest, AClipTheScreenHoldsAlreadyIsKept) {
    Manager();
    SceneObject* screen = MakeScreen();
    Animation* own = screen->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>("Own");
    clip->AddTrack("", "localScale", {{0.0f, Vec3(1)}, {0.25f, Vec3(2)}});
    // A clip unlike the one on file, from scale 1 to 2, stored under the same name: adding the
    // file's clip would displace it.
    own->AddClip(clip, "ScaleShow");

    EXPECT_EQ(ScreenManagerAccess::AddAnimations(screen->GetComponent<test::TestScreen>(), {"ScaleShow"}),
              own);
    EXPECT_EQ(own->GetClip("ScaleShow"), clip);
    EXPECT_EQ(own->clipCount(), 1);
}

TEST_F(ScreenClipsTest, CoPlayAnimationPosesTheFirstFrameAtOnceAndPlaysFourFramesLater) {
    Manager();
    SceneObject* screen = MakeScreen();
    // A scale the clip does not start from, so reading 0.6 afterwards proves the pose was written.
    screen->setLocalScale(Vec3(3.0f));
    Animation* anim =
        ScreenManagerAccess::AddAnimations(screen->GetComponent<test::TestScreen>(), {"ScaleShow"});
    UnscaledAnimation* player = screen->GetComponent<UnscaledAnimation>();

    // The clip's first scale is 0.6. Frames 1 to 3 hold it without playing, frame 4 starts the
    // player still at 0.6, and frame 5 is the first to move. Without the early pose the screen
    // would show at its old scale during the wait.
    ScreenManagerAccess::CoPlayAnimation(anim, "ScaleShow", 4);
    EXPECT_FLOAT_EQ(screen->localScale().x, 0.6f);
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        EXPECT_FALSE(player->isPlaying()) << frame;
        EXPECT_FLOAT_EQ(screen->localScale().x, 0.6f) << frame;
    }
    Frame();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(screen->localScale().x, 0.6f);
    Frame();
    EXPECT_GT(screen->localScale().x, 0.6f);
}

TEST_F(ScreenClipsTest, CoPlayAnimationWithoutDelayPlaysAtOnce) {
    Manager();
    SceneObject* screen = MakeScreen();
    Animation* anim =
        ScreenManagerAccess::AddAnimations(screen->GetComponent<test::TestScreen>(), {"FadeHide"});
    ScreenManagerAccess::CoPlayAnimation(anim, "FadeHide", 0);
    EXPECT_TRUE(screen->GetComponent<UnscaledAnimation>()->isPlaying());
    EXPECT_FLOAT_EQ(screen->GetComponent<CanvasGroup>()->alpha(), 1.0f);
    Frames(kShieldFrames);
    EXPECT_FLOAT_EQ(screen->GetComponent<CanvasGroup>()->alpha(), 0.0f);
}

// The layout is 1600 high, so its width is 1600 * width / height: 1440 x 2560 gives 900 and 1080 x
// 2400 gives 720. Offsets are written for a width of 720, so an x of -720 becomes -720 * 900 / 720
// = -900 on the wider screen.
struct AspectCase {
    int width;
    int height;
    float expectedWidth;
    float expectedX;  // of an anchored x of -720
};

class AnimationPositionAspect : public ScreenClipsTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(AnimationPositionAspect, StretchesHorizontalOffsetsToTheScreen) {
    engine->screen().width = GetParam().width;
    engine->screen().height = GetParam().height;
    Manager();
    SceneObject* screen = MakeScreen();
    screen->AddComponent<UnscaledAnimation>();
    AnimationPosition* position = screen->AddComponent<AnimationPosition>();
    EXPECT_FLOAT_EQ(position->width(), GetParam().expectedWidth);
    EXPECT_FLOAT_EQ(position->height(), 1600.0f);

    RectTransform* rect = screen->GetComponent<RectTransform>();
    rect->setAnchoredPosition({-720.0f, 300.0f});
    position->Reposition();
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, GetParam().expectedX);
    // Only x is stretched; the height is 1600 in every case, so y needs no change.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 300.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, AnimationPositionAspect,
                         ::testing::Values(AspectCase{1080, 2400, 720.0f, -720.0f},
                                           AspectCase{1440, 2560, 900.0f, -900.0f},
                                           AspectCase{720, 1600, 720.0f, -720.0f}),
                         [](const auto& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

TEST_F(ScreenClipsTest, ASideClipSlidesFromJustOffAWideScreen) {
    engine->screen().width = 1440;
    engine->screen().height = 2560;
    Manager();
    test::TestScreen* screen = ScreenManager::Add<test::TestScreen>("Gift", "LeftShow", "LeftHide");
    RectTransform* rect = screen->GetComponent<RectTransform>();
    // Posed at the first frame, already stretched.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -900.0f);
    // The opening clip waits four frames too, so the screen is still where it was posed.
    Frames(4);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -900.0f);
    // While the clip plays, what it writes is stretched every frame.
    Frames(8);
    // The clip sampled at the state's time gives x before stretching. If that were -360, the
    // screen would stand at -360 * 900 / 720 = -450.
    const AnimationState* state = screen->GetComponent<Animation>()->GetState("LeftShow");
    const float written = state->clip()->tracks()[0].Sample(state->time()).x;
    // Strictly between the two ends, so the clip is really under way; at 0 a stretch could not be
    // seen.
    EXPECT_LT(written, 0.0f);
    EXPECT_GT(written, -720.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, written * 900.0f / 720.0f);
    Frames(20);
    EXPECT_FALSE(screen->GetComponent<UnscaledAnimation>()->isPlaying());
    // The end value 0 stays 0 when stretched, so the screen lands exactly in place at any width.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 0.0f);
}

TEST_F(ScreenClipsTest, WithoutAPlayerAnAnimationPositionNeverRepositionsByItself) {
    engine->screen().width = 1440;
    engine->screen().height = 2560;
    Manager();
    SceneObject* screen = MakeScreen();
    screen->AddComponent<AnimationPosition>();
    RectTransform* rect = screen->GetComponent<RectTransform>();
    rect->setAnchoredPosition({-720.0f, 0.0f});
    Frames(3);
    // On this screen Reposition() would turn -720 into -900, so an unchanged x shows that no
    // stretch took place.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -720.0f);
}

}  // namespace
}  // namespace ym
