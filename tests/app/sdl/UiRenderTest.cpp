// Pictures of canvases: images as shapes and icons, fills, texts and their layout, group opacity,
// order, and the text cache that keeps labels from being drawn again.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RenderScene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ym {
namespace {

constexpr Vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Vec4 kMagenta{0.9f, 0.1f, 0.8f, 1.0f};
constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The fixture for pictures of canvases. A test builds a stage, hangs widgets on a canvas, calls
// Frame() and then reads the picture, either at chosen points with At() and Lit() or as a whole
// with Measure(). Widgets and probes are both given in reference units from the screen's centre, y
// up, so one pair of numbers can place a widget and find its pixel; Measure() answers in pixels, y
// down.
class UiRenderTest : public test::RenderTest {
protected:
    // A black screen, so that whatever the UI draws shows.
    void BuildBlackStage() {
        SceneObject* eye = SceneObject::Create("Main Camera");
        eye->setTag(Camera::kMainCameraTag);
        camera = eye->AddComponent<Camera>();
        camera->setClearFlags(Camera::ClearFlags::SolidColor);
        camera->setBackgroundColor(kBlack);
    }
    Canvas* MakeCanvas(int sortingOrder = 0) {
        Canvas* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
        canvas->setSortingOrder(sortingOrder);
        return canvas;
    }
    // A widget centred on its parent at `position` (reference units from the centre).
    SceneObject* Widget(SceneObject* parent, const Vec2& position, const Vec2& size) {
        SceneObject* o = SceneObject::Create("Widget", parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->setSizeDelta(size);
        rect->setAnchoredPosition(position);
        return o;
    }
    Image* AddImage(SceneObject* parent, const Vec2& position, const Vec2& size, const Vec4& color,
                    const std::string& sprite = "") {
        Image* image = Widget(parent, position, size)->AddComponent<Image>();
        image->setColor(color);
        image->setSprite(sprite);
        return image;
    }
    Text* AddText(SceneObject* parent, const Vec2& position, const Vec2& size, const std::string& string,
                  float fontSize) {
        Text* text = Widget(parent, position, size)->AddComponent<Text>();
        text->setText(string);
        text->setFontSize(fontSize);
        text->setColor(kWhite);
        return text;
    }
    // Screen pixels per reference unit: the canvas is 1600 units tall.
    static float Scale() { return static_cast<float>(kSceneHeight) / Canvas::kReferenceHeight; }
    // The pixel (from the top left) of a point given in reference units from the screen's centre.
    static Vec2 Pixel(const Vec2& units) {
        // The y axis turns over here, since units grow upwards and pixel rows downwards. With a
        // canvas 1600 units tall, y = 800 lands on row 0 and y = 0 on the middle row.
        return {kSceneWidth * 0.5f + units.x * Scale(), kSceneHeight * 0.5f - units.y * Scale()};
    }
    uint32_t At(const Screenshot& frame, const Vec2& units) const { return PixelAt(frame, Pixel(units)); }
    bool Lit(const Screenshot& frame, const Vec2& units) const {
        return test::Brightness(At(frame, units)) > 200;
    }

    // Statistics of the pixels brighter than black inside a box of reference units around the centre.
    struct Coverage {
        // The bounds start inside out, so that the first counted pixel sets all four. When nothing
        // is counted they stay that way, and a check such as "left is not less than x" then passes
        // by itself; a test that relies on the bounds should look at the count first.
        int count = 0;
        Vec2 centroid{0.0f};  // in pixels
        float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    };
    // Goes through the whole frame, not a part of it, so the thing to be measured must be alone on
    // a dark screen. The bounds are the pixels' own indices: columns 10 to 19 give right - left =
    // 9, one less than the number of columns.
    static Coverage Measure(const Screenshot& frame, int threshold = 60) {
        Coverage c;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                // A pixel exactly at the threshold is left out. A higher threshold drops more of
                // the dim fringe that smoothed edges leave.
                if (test::Brightness(frame.PixelAt(x, y)) <= threshold) continue;
                ++c.count;
                c.centroid += Vec2(static_cast<float>(x), static_cast<float>(y));
                c.top = std::min(c.top, static_cast<float>(y));
                c.bottom = std::max(c.bottom, static_cast<float>(y));
                c.left = std::min(c.left, static_cast<float>(x));
                c.right = std::max(c.right, static_cast<float>(x));
            }
        // Without a counted pixel the centroid stays at (0, 0), the top left corner, rather than
        // becoming a division by zero.
        if (c.count > 0) c.centroid /= static_cast<float>(c.count);
        return c;
    }
};

TEST_F(UiRenderTest, ImageDrawsOverTheWorld) {
    BuildStage();
    MeshRenderer* box = test::AddModel("Box", test::BoxMesh(Vec3(1.0f), {0.0f, 0.5f, 0.0f}),
                                       {0.9f, 0.1f, 0.1f, 1.0f}, Vec3(0.0f));
    (void)box;
    // The top of the box: it is 1 unit tall and centred at height 0.5, so the image has something
    // of the world to cover at this pixel.
    const Vec2 boxPixel = PixelOf({0.0f, 1.0f, 0.0f});
    Canvas* canvas = MakeCanvas();
    // Pixel() solved backwards: subtract the screen's centre, divide by the scale, and turn y over
    // again. The image is thereby centred on the very pixel that is read below.
    const Vec2 units((boxPixel.x - kSceneWidth * 0.5f) / Scale(),
                     (kSceneHeight * 0.5f - boxPixel.y) / Scale());
    AddImage(&canvas->sceneObject(), units, Vec2(120.0f), kMagenta);
    const Screenshot& frame = Frame();
    // A distance of 1 leaves room for rounding a colour to 8 bits, and for nothing more.
    EXPECT_LE(test::ChannelDistance(PixelAt(frame, boxPixel), test::Rgba8(kMagenta)), 1);
    EXPECT_EQ(renderer.stats().uiItems, 1);
}

TEST_F(UiRenderTest, GroupAlphaAndImageAlphaBlendWithWhatIsBehind) {
    BuildBlackStage();
    Canvas* canvas = MakeCanvas();
    SceneObject* group = Widget(&canvas->sceneObject(), Vec2(0.0f), Vec2(600.0f));
    group->AddComponent<CanvasGroup>()->setAlpha(0.5f);
    AddImage(group, Vec2(0.0f), Vec2(400.0f), {1.0f, 1.0f, 1.0f, 0.5f});
    const uint32_t p = At(Frame(), Vec2(0.0f));
    // The two alphas multiply: 0.5 * 0.5 = 0.25, and white at a quarter over black is 255 * 0.25 =
    // 63.75, so about 64. Were either alpha ignored, the result would be near 128.
    EXPECT_NEAR(test::Red(p), 64, 2);
    EXPECT_NEAR(test::Green(p), 64, 2);
}

TEST_F(UiRenderTest, HigherSortingOrderDrawsOnTopWhateverWasMadeFirst) {
    BuildBlackStage();
    Canvas* top = MakeCanvas(5);
    Canvas* below = MakeCanvas(1);
    // The canvas made first has the higher order, so drawing in order of creation would fail. The
    // centre lies in both images; the probe at x = 200 is past the magenta one, which reaches 150,
    // but within the white one, which reaches 250.
    AddImage(&top->sceneObject(), Vec2(0.0f), Vec2(300.0f), kMagenta);
    AddImage(&below->sceneObject(), Vec2(0.0f), Vec2(500.0f), kWhite);
    const Screenshot& frame = Frame();
    EXPECT_LE(test::ChannelDistance(At(frame, Vec2(0.0f)), test::Rgba8(kMagenta)), 1);
    EXPECT_LE(test::ChannelDistance(At(frame, Vec2(200.0f, 0.0f)), test::Rgba8(kWhite)), 1);
}

TEST_F(UiRenderTest, CanvasSeenThroughItsOwnCameraDrawsWhereItsCameraPutsIt) {
    BuildBlackStage();
    SceneObject* eye = SceneObject::Create("UI Camera");
    eye->setPosition({0.0f, 0.0f, -1000.0f});
    Camera* ui = eye->AddComponent<Camera>();
    // An orthographic size of 8 makes the view 16 world units tall for a canvas of 1600 reference
    // units, so 100 reference units take up one world unit.
    ui->setOrthographic(true);
    ui->setOrthographicSize(8.0f);
    ui->setClearFlags(Camera::ClearFlags::Depth);
    ui->setDepth(10.0f);
    ui->setCullingMask(Layers::Mask(Layers::kUI));
    ui->setNearClip(0.1f);
    ui->setFarClip(50.0f);
    Canvas* canvas = MakeCanvas();
    canvas->setCamera(ui);
    AddImage(&canvas->sceneObject(), {-300.0f, 500.0f}, Vec2(200.0f), kMagenta);
    const Screenshot& frame = Frame();
    // The probe uses the same mapping as for a canvas without a camera, so the camera must not
    // shift or scale the layout. The second probe is the mirror image of the first and must still
    // show the main camera's black.
    EXPECT_LE(test::ChannelDistance(At(frame, {-300.0f, 500.0f}), test::Rgba8(kMagenta)), 1);
    EXPECT_LE(test::ChannelDistance(At(frame, {300.0f, 500.0f}), test::Rgba8(kBlack)), 1);
}

struct ShapeCase {
    // Becomes the end of the test's name, so it has to be unique in the list and made of letters
    // and digits.
    const char* name;
    const char* sprite;
    bool corner;    // the very corner of the rectangle is painted
    bool edge;      // the middle of its right edge, just inside
    bool diagonal;  // 80% of the way to the corner along the diagonal
};

class UiShapeTest : public UiRenderTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(UiShapeTest, SpriteNamesGiveTheirShapes) {
    BuildBlackStage();
    Image* image =
        AddImage(&MakeCanvas()->sceneObject(), Vec2(0.0f), Vec2(500.0f), kWhite, GetParam().sprite);
    // The radius is set in each case, but only the rounded one may show it. The square reaches 250
    // units from its centre, so a rounded corner turns about (90, 90). The probe at (240, 240) is
    // 212 units from there, outside the radius of 160; the one at (200, 200) is about 156 away,
    // just inside. A circle of radius 250 leaves that second probe out, at 283 from the centre.
    image->setCornerRadius(160.0f);
    const Screenshot& frame = Frame();
    EXPECT_EQ(Lit(frame, {240.0f, 240.0f}), GetParam().corner);
    EXPECT_EQ(Lit(frame, {240.0f, 0.0f}), GetParam().edge);
    EXPECT_EQ(Lit(frame, {200.0f, 200.0f}), GetParam().diagonal);
    EXPECT_TRUE(Lit(frame, Vec2(0.0f)));
    EXPECT_FALSE(Lit(frame, {270.0f, 0.0f})) << "nothing outside the rectangle";
}

INSTANTIATE_TEST_SUITE_P(Sprites, UiShapeTest,
                         testing::Values(ShapeCase{"Plain", "", true, true, true},
                                         ShapeCase{"Rounded", "rounded", false, true, true},
                                         // An ellipse: at 80% of the half-diagonal it is already outside.
                                         ShapeCase{"Circle", "circle", false, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

struct FillCase {
    const char* name;
    Image::FillMethod method;
    float amount;
    bool clockwise;
    // Points in reference units from the image's centre, y up. They keep clear of the boundary of
    // the fill, where smoothing could make a pixel neither lit nor dark.
    std::vector<Vec2> painted;
    std::vector<Vec2> empty;
};

class UiFillTest : public UiRenderTest, public testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTest, FillAmountShowsThatPartOfTheImage) {
    BuildBlackStage();
    Image* image = AddImage(&MakeCanvas()->sceneObject(), Vec2(0.0f), Vec2(500.0f), kWhite);
    image->setFillMethod(GetParam().method);
    image->setFillAmount(GetParam().amount);
    image->setFillClockwise(GetParam().clockwise);
    const Screenshot& frame = Frame();
    for (const Vec2& p : GetParam().painted) EXPECT_TRUE(Lit(frame, p)) << "(" << p.x << ", " << p.y << ")";
    for (const Vec2& p : GetParam().empty) EXPECT_FALSE(Lit(frame, p)) << "(" << p.x << ", " << p.y << ")";
}

// The image spans -250 to 250 both ways. Half of it from the left ends at x = 0, between the
// probes at -20 and 20. A quarter from the bottom ends at y = -125, between -150 and -80. A
// quarter turn from twelve o'clock covers the upper right quadrant clockwise and the upper left
// one counterclockwise. At zero even the centre must stay dark.
INSTANTIATE_TEST_SUITE_P(
    Methods, UiFillTest,
    testing::Values(FillCase{"HorizontalFromTheLeft",
                             Image::FillMethod::Horizontal,
                             0.5f,
                             true,
                             {{-200, 0}, {-20, 200}},
                             {{20, 0}, {200, -200}}},
                    FillCase{"VerticalFromTheBottom",
                             Image::FillMethod::Vertical,
                             0.25f,
                             true,
                             {{0, -200}, {200, -150}},
                             {{0, -80}, {0, 200}}},
                    FillCase{"RadialClockwiseFromTwelve",
                             Image::FillMethod::Radial,
                             0.25f,
                             true,
                             {{100, 100}, {20, 200}, {200, 20}},
                             {{-100, 100}, {100, -100}, {-100, -100}}},
                    FillCase{"RadialCounterclockwise",
                             Image::FillMethod::Radial,
                             0.25f,
                             false,
                             {{-100, 100}},
                             {{100, 100}, {-100, -100}}},
                    FillCase{
                        "NothingAtZero", Image::FillMethod::Radial, 0.0f, true, {}, {{100, 100}, {0, 0}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiRenderTest, EveryIconNameDrawsAShapeOfItsOwn) {
    BuildBlackStage();
    Image* image = AddImage(&MakeCanvas()->sceneObject(), Vec2(0.0f), Vec2(800.0f), kWhite);
    image->setPreserveAspect(true);
    const std::vector<std::string> names = {"retry",  "coin", "gift", "undo",  "rail",        "swap",
                                            "unlock", "gear", "lock", "check", "close",       "play",
                                            "pause",  "plus", "star", "hand",  "no such icon"};
    std::vector<Screenshot> pictures;
    for (const std::string& name : names) {
        image->setSprite(name);
        const Screenshot& frame = Frame();
        const Coverage c = Measure(frame, 100);
        // The image's square in pixels, against which the painted pixels are weighed.
        const float area = (800.0f * Scale()) * (800.0f * Scale());
        EXPECT_GT(c.count, area * 0.08f) << name << " is nearly empty";
        EXPECT_LT(c.count, area * 0.9f) << name << " is nearly a square";
        // Inside its rectangle.
        EXPECT_GE(c.left, Pixel({-400.0f, 0.0f}).x - 1.0f) << name;
        EXPECT_LE(c.right, Pixel({400.0f, 0.0f}).x + 1.0f) << name;
        // Stores a copy of the picture, so that it outlasts the frames drawn for the names that
        // follow.
        pictures.push_back(frame);
    }
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            // Each pair is compared once, 136 pairs for 17 names. Only clear differences count,
            // more than 100 in a channel, and more than 150 such pixels are needed, so a little
            // smoothing along the edges can't make two equal icons pass as different.
            int differ = 0;
            for (int y = 0; y < pictures[a].height(); ++y)
                for (int x = 0; x < pictures[a].width(); ++x)
                    if (test::ChannelDistance(pictures[a].PixelAt(x, y), pictures[b].PixelAt(x, y)) > 100)
                        ++differ;
            EXPECT_GT(differ, 150) << names[a] << " and " << names[b] << " look alike";
        }
    // Names nobody drew get a plain rounded square, a stand-in that fills most of the box.
    EXPECT_GT(Measure(pictures.back(), 100).count, 800.0f * Scale() * 800.0f * Scale() * 0.6f);
}

TEST_F(UiRenderTest, IconsKeepTheirAspectOnlyWhenAsked) {
    BuildBlackStage();
    Image* image = AddImage(&MakeCanvas()->sceneObject(), Vec2(0.0f), {800.0f, 300.0f}, kWhite, "close");
    const Coverage stretched = Measure(Frame());
    image->setPreserveAspect(true);
    const Coverage square = Measure(Frame());
    // The rectangle is 800 by 300, a ratio of about 2.7, so a stretched icon is well over twice as
    // wide as it is tall. With the aspect kept, the two extents may differ by 3 pixels at most.
    EXPECT_GT(stretched.right - stretched.left, 2.0f * (stretched.bottom - stretched.top));
    EXPECT_NEAR(square.right - square.left, square.bottom - square.top, 3.0f);
}

struct AlignCase {
    const char* name;
    Text::Alignment horizontal;
    Text::VerticalAlignment vertical;
    float dx;  // expected sign of the centroid's offset from the rectangle's centre (pixels, y down)
    float dy;
};

class UiTextAlignTest : public UiRenderTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(UiTextAlignTest, TextSitsInItsRectangleAsAligned) {
    BuildBlackStage();
    Text* text = AddText(&MakeCanvas()->sceneObject(), Vec2(0.0f), {800.0f, 800.0f}, "Hi", 160.0f);
    text->setAlignment(GetParam().horizontal);
    text->setVerticalAlignment(GetParam().vertical);
    const Coverage c = Measure(Frame());
    // Has to come first and end the test. With no pixels the centroid is (0, 0) and the bounds are
    // inside out, so the checks against the rectangle at the end would pass with nothing drawn.
    ASSERT_GT(c.count, 50) << "no text drawn";
    const Vec2 centre = Pixel(Vec2(0.0f));
    const float half = 400.0f * Scale();
    for (int axis = 0; axis < 2; ++axis) {
        const float offset = c.centroid[axis] - centre[axis];
        const float expected = axis == 0 ? GetParam().dx : GetParam().dy;
        // Zero stands for centred on this axis. The slack of 4 pixels is there because the ink of
        // "Hi" is not the same on both sides.
        if (expected == 0.0f) {
            EXPECT_NEAR(offset, 0.0f, 4.0f) << "axis " << axis;
        } else {
            // Multiplying by the expected sign lets one comparison serve both directions: an
            // offset of -90 with a sign of -1 gives 90. The centroid must be more than 40% of the
            // way to the rectangle's edge, so a slight drift is not enough.
            EXPECT_GT(offset * expected, half * 0.4f) << "axis " << axis;
        }
    }
    // Never outside the rectangle.
    EXPECT_GE(c.left, centre.x - half - 1.0f);
    EXPECT_LE(c.right, centre.x + half + 1.0f);
    EXPECT_GE(c.top, centre.y - half - 1.0f);
    EXPECT_LE(c.bottom, centre.y + half + 1.0f);
}

// The signs follow pixel rows, which grow downwards, so Top is -1 and Bottom is 1.
INSTANTIATE_TEST_SUITE_P(
    Alignments, UiTextAlignTest,
    testing::Values(AlignCase{"Centre", Text::Alignment::Center, Text::VerticalAlignment::Middle, 0, 0},
                    AlignCase{"LeftTop", Text::Alignment::Left, Text::VerticalAlignment::Top, -1, -1},
                    AlignCase{"RightBottom", Text::Alignment::Right, Text::VerticalAlignment::Bottom, 1, 1},
                    AlignCase{"RightMiddle", Text::Alignment::Right, Text::VerticalAlignment::Middle, 1, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiRenderTest, LongTextWrapsToItsWidthOrRunsPastIt) {
    BuildBlackStage();
    Text* text =
        AddText(&MakeCanvas()->sceneObject(), Vec2(0.0f), {420.0f, 1200.0f}, "one two three four", 80.0f);
    const Coverage wrapped = Measure(Frame());
    text->setWrap(false);
    // The same text on one line serves as the ruler for the wrapped one, so that no font
    // measurements need to be written into the test.
    const Coverage single = Measure(Frame());

    const float width = 420.0f * Scale();
    EXPECT_LE(wrapped.right - wrapped.left, width + 1.0f);
    // Two lines: "one two" and "three four".
    EXPECT_GT(wrapped.bottom - wrapped.top, 1.8f * (single.bottom - single.top));
    // Shows that the text really is too long for its rectangle; otherwise the width check on the
    // wrapped text would prove little.
    EXPECT_GT(single.right - single.left, width * 1.5f);
}

TEST_F(UiRenderTest, ShrinkToFitKeepsTheTextInsideItsBox) {
    BuildBlackStage();
    Text* text = AddText(&MakeCanvas()->sceneObject(), Vec2(0.0f), {400.0f, 160.0f}, "Wonderful", 200.0f);
    text->setWrap(false);
    // Drawn without shrinking first, to show that the word overflows the 400 units by more than 4
    // pixels and that there is something to shrink.
    const Coverage overflowing = Measure(Frame());
    EXPECT_GT(overflowing.right - overflowing.left, 400.0f * Scale() + 4.0f);
    text->setShrinkToFit(true);
    const Coverage shrunk = Measure(Frame());
    EXPECT_LE(shrunk.right - shrunk.left, 400.0f * Scale() + 1.0f);
    // The lower limit is 240 of the 400 units: a text shrunk to almost nothing would also fit.
    EXPECT_GT(shrunk.right - shrunk.left, 400.0f * Scale() * 0.6f) << "shrunk far more than needed";
}

TEST_F(UiRenderTest, OutlineSurroundsTheGlyphs) {
    BuildStage();  // a light background: the black outline must show on it
    Canvas* canvas = MakeCanvas();
    Text* text = AddText(&canvas->sceneObject(), Vec2(0.0f), {700.0f, 400.0f}, "IO", 200.0f);
    text->setOutlineColor(kBlack);
    auto darkPixels = [&](const Screenshot& frame) {
        int dark = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (test::Brightness(frame.PixelAt(x, y)) < 60) ++dark;
        return dark;
    };
    // The stage may have dark pixels of its own, so they are counted before the outline gets its
    // width. The colour is already set by then, and only the width differs between the two
    // pictures.
    const int without = darkPixels(Frame());
    text->setOutlineWidth(10.0f);
    const int with = darkPixels(Frame());
    EXPECT_GT(with, without + 100);
}

TEST_F(UiRenderTest, TextIsDrawnAgainOnlyWhenWhatItShowsChanges) {
    BuildBlackStage();
    Text* text = AddText(&MakeCanvas()->sceneObject(), Vec2(0.0f), {700.0f, 300.0f}, "0", 100.0f);
    Frame();
    // A running total and not a count for one frame, hence the comparisons with this first value.
    const uint64_t first = renderer.stats().textRenders;
    StepFrames(5);
    EXPECT_EQ(renderer.stats().textRenders, first);
    // Colours are the shader's business.
    text->setColor({1.0f, 0.5f, 0.0f, 0.7f});
    text->sceneObject().setLocalScale(Vec3(1.2f));
    StepFrames(2);
    // Neither the new colour and opacity nor the larger scale may cause the text to be drawn
    // again.
    EXPECT_EQ(renderer.stats().textRenders, first);
    text->setText("25");
    StepFrames(3);
    // One more for the whole label, although it now has two digits, and none for the two frames
    // after the change.
    EXPECT_EQ(renderer.stats().textRenders, first + 1);
}

// Shapes and texts of every canvas are one instanced draw, which keeps their order.
TEST_F(UiRenderTest, EveryCanvasIsOneDrawInWhichLaterGraphicsCoverEarlierOnes) {
    BuildBlackStage();
    SceneObject* below = &MakeCanvas(0)->sceneObject();
    AddImage(below, Vec2(0.0f), {600.0f, 600.0f}, kWhite);
    Text* eight = AddText(below, {-150.0f, 0.0f}, {300.0f, 600.0f}, "8", 400.0f);
    eight->setColor(kBlack);
    // The white square spans x from -300 to 300. The glyph's box takes the left half and this
    // image the right half, on a canvas of higher order. One draw must therefore keep both the
    // order within a canvas and the order between canvases.
    AddImage(&MakeCanvas(1)->sceneObject(), {150.0f, 0.0f}, {300.0f, 600.0f}, kMagenta);
    const Screenshot& frame = Frame();
    EXPECT_EQ(renderer.stats().draws(RenderStats::Pass::Ui), 1);
    // The two images and the text.
    EXPECT_EQ(renderer.stats().uiItems, 3);
    // The magenta half covers the white square; the black glyph shows on the white half.
    EXPECT_EQ(At(frame, {150.0f, 250.0f}), test::Rgba8(kMagenta));
    EXPECT_EQ(At(frame, {-280.0f, 250.0f}), test::Rgba8(kWhite));
    int dark = 0;
    // Samples the glyph's box every 10 units, 51 rows of 29 points. It stops at x = -10, short of
    // the magenta half, so that only the glyph can supply dark points.
    for (float y = -250.0f; y <= 250.0f; y += 10.0f)
        for (float x = -290.0f; x <= -10.0f; x += 10.0f)
            dark += test::Brightness(At(frame, {x, y})) < 100 ? 1 : 0;
    EXPECT_GT(dark, 20) << "the glyph is drawn on the white square";
}

// Texts that change every frame use up the texture their labels share; it starts again empty
// between frames, and no label is lost or garbled on the way.
TEST_F(UiRenderTest, LabelsThatOutgrowTheirSharedTextureStillShowEveryFrame) {
    BuildBlackStage();
    SceneObject* canvas = &MakeCanvas()->sceneObject();
    std::vector<Text*> texts;
    // Eight rows 190 units apart, from y = 700 down to -630. With their own height they span 795
    // to -725, within the canvas's 800 either way, so each label is on the screen and takes part
    // in the comparison.
    for (int i = 0; i < 8; ++i)
        texts.push_back(
            AddText(canvas, {0.0f, 700.0f - 190.0f * static_cast<float>(i)}, {2000.0f, 190.0f}, "", 170.0f));
    int fullFrames = 0;
    bool lastFull = false;
    for (int frame = 0; frame < 24; ++frame) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i]->setText("Row " + std::to_string(i) + ": " + std::to_string(1000 + frame * 37));
        const Screenshot drawn = Frame();
        // While the shared texture holds each label, the interface is one draw; more than one
        // means that it ran out in this frame. The picture above is kept as a copy, since another
        // frame is drawn below for comparison.
        const bool full = renderer.stats().draws(RenderStats::Pass::Ui) > 1;
        // Running out in one frame is allowed, but the next must begin with room again, so two
        // such frames in a row are a failure.
        EXPECT_FALSE(full && lastFull) << "frame " << frame << ": the atlas did not start again";
        fullFrames += full ? 1 : 0;
        lastFull = full;
        // As a renderer draws it whose atlas has every label in it.
        GlesRenderer fresh;
        // Checked before the engine is given this renderer, so that leaving the test here doesn't
        // leave the engine pointing at a local object.
        ASSERT_TRUE(fresh.Initialise());
        engine->SetRenderer(&fresh);
        const Screenshot& reference = Frame();
        // Has to happen before the end of the loop body, where the fresh renderer is destroyed. It
        // also lets the next round go on filling the atlas of the renderer under test.
        engine->SetRenderer(&renderer);
        EXPECT_EQ(test::CountDifferent(drawn, reference, 4), 0) << "frame " << frame;
    }
    EXPECT_GT(fullFrames, 0) << "the texts never filled the atlas: the test shows nothing";
}

TEST_F(UiRenderTest, WithoutItsFontsTheRendererDrawsEverythingButText) {
    BuildBlackStage();
    // The fixture's renderer is already running, so it is shut down and started again with the bad
    // path. Starting must still succeed: a missing font costs only the text.
    renderer.Shutdown();
    GlesRenderer::Options options;
    options.regularFont = "/no/such/font.ttf";
    ASSERT_TRUE(renderer.Initialise(options));
    AddText(&MakeCanvas()->sceneObject(), Vec2(0.0f), Vec2(600.0f), "Level 1", 100.0f);
    // Reaches from y = -600 to -400, below the text's box, which ends at -300, so neither probe
    // can be mistaken for the other.
    AddImage(&MakeCanvas()->sceneObject(), {0.0f, -500.0f}, Vec2(200.0f), kWhite);
    const Screenshot& frame = Frame();
    EXPECT_EQ(test::Brightness(At(frame, Vec2(0.0f))), 0);
    EXPECT_TRUE(Lit(frame, {0.0f, -500.0f}));
    // Other lines may be in the log too, so one error that contains the path is enough.
    bool named = false;
    for (const LogSink::Line& line : engine->log().lines())
        named = named || (line.level == LogSink::Level::Error &&
                          line.text.find("/no/such/font.ttf") != std::string::npos);
    EXPECT_TRUE(named) << "the log names the font that is missing";
}

TEST_F(UiRenderTest, FpsReadoutShowsInTheBottomLeftCornerWhenOn) {
    BuildBlackStage();
    // Kept as a copy and drawn before the readout is switched on; the difference between the two
    // pictures is then the readout alone.
    const Screenshot off = Frame();
    renderer.setShowFps(true);
    const Screenshot on = Frame();
    int inCorner = 0;
    int elsewhere = 0;
    for (int y = 0; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x) {
            if (test::ChannelDistance(on.PixelAt(x, y), off.PixelAt(x, y)) <= 30) continue;
            // Rows grow downwards, so this is the left half of the bottom quarter of the screen.
            if (x < on.width() / 2 && y > on.height() * 3 / 4) {
                ++inCorner;
            } else {
                ++elsewhere;
            }
        }
    EXPECT_GT(inCorner, 20);
    EXPECT_EQ(elsewhere, 0);
    // Its glyphs are drawn once; the number changes without drawing text again.
    const uint64_t renders = renderer.stats().textRenders;
    StepFrames(30);
    // The total must stand still for 30 frames with the readout on, whatever numbers it goes
    // through.
    EXPECT_EQ(renderer.stats().textRenders, renders);
}

}  // namespace
}  // namespace ym
