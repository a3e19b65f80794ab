#include <gtest/gtest.h>

#include "platform/scene/Prefab.h"
#include "platform/ui/UIFixture.h"

namespace ym {
namespace {

using test::ExpectNear;

class RectTransformTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas(View::Overlay);  // 720 x 1600 screen: one pixel per reference unit
    }
    SceneObject* root() { return &canvas->sceneObject(); }
    Canvas* canvas = nullptr;
};

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 local, rectMin, rectMax;
};

// On the 720 x 1600 canvas, centred on its object: the parent rectangle is (-360, -800) .. (360, 800).
const LayoutCase kLayoutCases[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}, {-50, -50}, {50, 50}},
    {"top left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 80}, {-340, 770}, {0, -80}, {200, 0}},
    {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 60}, {350, -790}, {-50, 0}, {0, 60}},
    {"centre anchor, corner pivot",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {10, 20},
     {100, 40},
     {10, 20},
     {0, 0},
     {100, 40}},
    {"stretched over the parent",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {0, 0},
     {-360, -800},
     {360, 800}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {10, 0},
     {-40, -100},
     {10, 0},
     {-340, -750},
     {340, 750}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 120}, {0, 790}, {-340, -120}, {340, 0}},
    {"part stretched, corner pivot",
     {0.25f, 0.25f},
     {0.75f, 0.5f},
     {0, 0},
     {5, 5},
     {10, -100},
     {-175, -395},
     {0, 0},
     {370, 300}},
};

TEST_F(RectTransformTest, LayoutFollowsAnchorsPivotAndSizeDelta) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(root(), c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        ExpectNear(Vec2(rt->sceneObject().localPosition()), c.local);
        ExpectNear(rt->anchoredPosition(), c.anchored);
        ExpectNear(rt->rect().min, c.rectMin);
        ExpectNear(rt->rect().max, c.rectMax);
        ExpectNear(rt->parentRect().size(), {720, 1600});
    }
}

TEST_F(RectTransformTest, WorldCornersOnAnOverlayCanvasArePixels) {
    Step();
    // 200 x 80, 20 pixels from the left edge and 30 from the top.
    RectTransform* rt = MakeRect(root(), {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 80});
    const auto corners = rt->worldCorners();
    ExpectNear(corners[0], {20, 1490, 0});
    ExpectNear(corners[1], {20, 1570, 0});
    ExpectNear(corners[2], {220, 1570, 0});
    ExpectNear(corners[3], {220, 1490, 0});
}

TEST_F(RectTransformTest, AChildOfAChildLaysOutInItsParentsRectangle) {
    Step();
    // A 680 x 120 bar hanging 10 below the top, and on its right edge a 50 wide strip 10 in from the
    // bar's end, 10 shorter than the bar at top and bottom.
    RectTransform* bar = MakeRect(root(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 120}, "Bar");
    RectTransform* strip =
        MakeRect(&bar->sceneObject(), {1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {50, -20}, "Strip");
    ExpectNear(strip->parentRect().min, {-340, -120});
    ExpectNear(strip->parentRect().max, {340, 0});
    ExpectNear(Vec2(strip->sceneObject().localPosition()), {330, -60});
    ExpectNear(strip->rect().min, {-50, -50});
    ExpectNear(strip->rect().max, {0, 50});
    ExpectNear(strip->sceneObject().position(), {690, 1530, 0});

    // Narrowing the bar moves the strip at once, so that it stays 10 in from the bar's right end.
    bar->setSizeDelta({-240, 120});
    ExpectNear(strip->anchoredPosition(), {-10, 0});
    ExpectNear(strip->sceneObject().position(), {590, 1530, 0});
    // A taller bar makes the stretched strip taller.
    bar->setSizeDelta({-240, 220});
    EXPECT_NEAR(strip->rect().size().y, 200.0f, 1e-3f);
    ExpectNear(strip->sceneObject().position(), {590, 1480, 0});
}

TEST_F(RectTransformTest, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
    RectTransform* rt = MakeRect(root(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {30, 40}, {100, 100});
    rt->SetAnchors({1, 1}, {1, 1});
    ExpectNear(rt->anchoredPosition(), {30, 40});
    ExpectNear(Vec2(rt->sceneObject().localPosition()), {390, 840});
    rt->setPivot({0, 0});
    ExpectNear(rt->anchoredPosition(), {30, 40});
    ExpectNear(rt->rect().min, {0, 0});
    rt->setSize({250, 60});
    ExpectNear(rt->sizeDelta(), {250, 60});
    ExpectNear(rt->anchoredPosition(), {30, 40});
}

TEST_F(RectTransformTest, LocalPositionIsTheAnchoredPositionSeenFromTheParent) {
    // What game code does: make an object a child of the canvas and set its local position to zero.
    SceneObject* icon = SceneObject::Create("Icon");
    RectTransform* rt = icon->AddComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->setAnchoredPosition({-50, -50});
    icon->setLocalPosition({7, 7, 7});
    icon->SetParent(root(), false);
    icon->setLocalPosition(Vec3(0.0f));
    ExpectNear(rt->anchoredPosition(), {-360, -800});
    ExpectNear(icon->position(), canvas->sceneObject().position());

    // And the other way round: that anchored position puts the object at local zero.
    RectTransform* other = MakeRect(root(), {1, 1}, {1, 1}, Vec2(0.5f), {-360, -800}, {10, 10});
    ExpectNear(other->sceneObject().localPosition(), Vec3(0.0f));
    // Later anchored positions are relative to the same reference point.
    rt->setAnchoredPosition({-10, -20});
    ExpectNear(Vec2(icon->localPosition()), {350, 780});
    // The local z is left alone.
    icon->setLocalPosition({0, 0, -5});
    rt->setAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(icon->localPosition().z, -5.0f);
}

TEST_F(RectTransformTest, InsideATemplateChildrenPlacedFirstKeepTheirAnchoredPositions) {
    // Creation hooks wait for the whole tree here, so nothing has been laid out while the builder
    // runs; the child is placed by its local position alone.
    const PrefabRef prefab = MakePrefab("Popup", [](SceneObject* parent) {
        SceneObject* popup = SceneObject::Create("Popup", parent);
        RectTransform* frame = popup->AddComponent<RectTransform>();
        frame->setPivot({0, 0});  // 100 x 100 from its origin up and right: centre (50, 50)
        SceneObject* badge = SceneObject::Create("Badge", popup);
        badge->AddComponent<RectTransform>();
        badge->setLocalPosition({80, 80, 0});  // 30 right of and above the frame's centre
        frame->setSizeDelta({300, 200});
        return popup;
    });
    SceneObject* popup = Instantiate(prefab, root());
    RectTransform* badge = popup->FindChild("Badge")->GetComponent<RectTransform>();
    ExpectNear(badge->anchoredPosition(), {30, 30});
    ExpectNear(Vec2(badge->sceneObject().localPosition()), {180, 130});
}

struct ScreenCase {
    int width, height;
    float canvasWidth;
};

TEST_F(RectTransformTest, CanvasIs1600TallAndAsWideAsTheScreenMakesIt) {
    const ScreenCase cases[] = {{720, 1600, 720}, {1080, 2400, 720}, {1440, 2560, 900}, {1080, 1920, 900}};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        UseScreen(c.width, c.height);
        ExpectNear(canvas->size(), {c.canvasWidth, 1600});
        Step();
        EXPECT_NEAR(canvas->sceneObject().GetComponent<RectTransform>()->rect().size().x, c.canvasWidth,
                    1e-3f);
    }
}

TEST_F(RectTransformTest, ScreenResizeKeepsAnchoredPositionsAndStretchesToTheNewCanvas) {
    RectTransform* corner = MakeRect(root(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}, "Corner");
    RectTransform* screen = MakeRect(root(), {0, 0}, {1, 1}, Vec2(0.5f), {0, 0}, {0, 0}, "Screen");
    RectTransform* inner =
        MakeRect(&screen->sceneObject(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}, "Inner");
    Step();

    UseScreen(1440, 2560);  // canvas 900 wide, 1.6 pixels per unit
    Step();
    ExpectNear(corner->anchoredPosition(), {-20, -20});
    ExpectNear(Vec2(corner->sceneObject().localPosition()), {430, 780});
    ExpectNear(corner->sceneObject().position(), {1440 - 32, 2560 - 32, 0});
    ExpectNear(screen->rect().size(), {900, 1600});
    ExpectNear(inner->anchoredPosition(), {10, 10});
    ExpectNear(inner->sceneObject().position(), {16, 16, 0});
}

TEST_F(RectTransformTest, ReparentedPanelsChildrenFollowItsNewSizeAtTheNextLayout) {
    RectTransform* box = MakeRect(root(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {200, 200}, "Box");
    RectTransform* panel = MakeRect(&box->sceneObject(), {0, 0}, {1, 1}, Vec2(0.5f), {0, 0}, {0, 0}, "Panel");
    RectTransform* badge =
        MakeRect(&panel->sceneObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20}, "Badge");
    Step();
    ExpectNear(badge->sceneObject().position(), {450, 890, 0});

    panel->sceneObject().SetParent(root(), false);
    panel->sceneObject().setLocalPosition(Vec3(0.0f));
    Step();
    ExpectNear(panel->rect().size(), {720, 1600});
    ExpectNear(badge->anchoredPosition(), {-10, -10});
    ExpectNear(badge->sceneObject().position(), {710, 1590, 0});
}

}  // namespace
}  // namespace ym
