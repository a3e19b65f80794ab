/*
 * Checks which widget a press lands on, whether the UI consumes it, which button it clicks, and in
 * what order and opacity a canvas is drawn. Points are chosen in canvas units and turned into
 * pixels, then either handed straight to the UI system, which answers at once whether the press
 * was consumed, or queued as a tap and played through a whole engine frame. Each test adds its
 * widgets to a canvas that the fixture has already laid out. Most points lie just inside or just
 * outside an edge, so the sizes and the points must be changed together.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFixture.h"

namespace ym {
namespace {

class UISystemTest : public test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The screen is 1.5 pixels per canvas unit here, so a mix-up of pixels and units shows,
        // which it would not at 720 x 1600.
        UseScreen(1080, 2400);
        canvas = MakeCanvas(View::Orthographic);
        Step();
    }
    SceneObject* root() { return &canvas->sceneObject(); }
    // Skips the input queue and the frame. It still clicks a button that it hits, so it counts
    // towards the same counters as Tap.
    bool Press(const Vec2& canvasPoint) { return engine->ui().HandlePress(ToScreen(canvasPoint)); }

    Canvas* canvas = nullptr;
};

TEST_F(UISystemTest, PressOnAButtonClicksItOnEveryKindOfCanvas) {
    for (View view : {View::Orthographic, View::Perspective, View::Overlay}) {
        SCOPED_TRACE(static_cast<int>(view));
        Canvas* c = MakeCanvas(view, "Other");
        c->setSortingOrder(1);
        int clicks = 0;
        MakeButton(&c->sceneObject(), {200, -300}, {160, 100}, clicks);
        // The button spans x 120 to 280 and y -350 to -250: (275, -255) is 5 units inside its
        // corner, and (285, -300) is 5 units past its right edge.
        Tap(ToScreen({200 + 75, -300 + 45}));
        EXPECT_EQ(clicks, 1);
        Tap(ToScreen({200 + 85, -300}));  // just beside it
        EXPECT_EQ(clicks, 1);
        Destroy(&c->sceneObject());
        Step();
    }
}

TEST_F(UISystemTest, PressOnAPlainImageIsConsumedAndAMissIsNot) {
    MakeImage(root(), {0, 0}, {200, 200});
    // The image reaches 100 units each way from the centre, so 90 is inside and 110 outside.
    EXPECT_TRUE(Press({90, -90}));
    EXPECT_FALSE(Press({110, 0}));
}

// Records taps that reach the scene.
class TapRecorder : public Component {
public:
    void OnTap() override { ++taps; }
    int taps = 0;
};

TEST_F(UISystemTest, ThePressTheUiConsumesNeverReachesTheScene) {
    SceneObject* eye = SceneObject::Create("Main Camera");
    eye->setTag(Camera::kMainCameraTag);
    eye->AddComponent<Camera>();
    SceneObject* siding = SceneObject::Create("Siding");
    siding->setPosition({0, 0, 20});
    siding->AddComponent<BoxCollider>()->setSize({100, 100, 1});
    TapRecorder* recorder = siding->AddComponent<TapRecorder>();
    // The shield has no button, so it is the image alone that has to keep the tap from the box,
    // which is placed to catch it through the main camera.
    MakeImage(root(), {0, 0}, {720, 1600});  // a full-screen shield

    Tap(ToScreen({0, 0}));
    EXPECT_EQ(recorder->taps, 0);
}

TEST_F(UISystemTest, AGraphicBelowAButtonClicksTheNearestButtonAbove) {
    int outer = 0;
    int inner = 0;
    Button* panel = MakeButton(root(), {0, 0}, {600, 600}, outer, "Panel");
    Button* button = MakeButton(&panel->sceneObject(), {0, 0}, {200, 200}, inner, "Button");
    MakeImage(&button->sceneObject(), {50, 0}, {40, 40}, "Icon");
    // The icon covers x 30 to 70 and has no Button of its own, so the click goes up to its parent
    // and stops there: the panel further up gets nothing.
    Tap(ToScreen({50, 0}));
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 0);
    // Outside the inner button, which ends at 100, but inside the panel, which ends at 300.
    Tap(ToScreen({250, 250}));
    EXPECT_EQ(outer, 1);
}

TEST_F(UISystemTest, TheLastDrawnOfOverlappingButtonsGetsTheClick) {
    int first = 0;
    int second = 0;
    Button* a = MakeButton(root(), {0, 0}, {200, 200}, first, "A");
    MakeButton(root(), {100, 0}, {200, 200}, second, "B");
    // A's own child still draws before its later sibling B, however deep it is.
    MakeImage(&a->sceneObject(), {50, 0}, {100, 100}, "A child");

    // A spans x -100 to 100, B 0 to 200 and A's child 0 to 100, so this point lies on all three
    // and only the drawing order decides.
    Tap(ToScreen({50, 0}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A's child moves along with A and is now drawn last, so it takes the press and passes the
    // click to A.
    a->sceneObject().SetAsLastSibling();
    Tap(ToScreen({50, 0}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(UISystemTest, ButtonsThatMayNotBeUsedConsumeThePressWithoutAClick) {
    struct Case {
        const char* name;
        void (*setUp)(Button&);
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.setInteractable(false); }},
        {"disabled", [](Button& b) { b.setEnabled(false); }},
        {"group not interactable",
         [](Button& b) { b.sceneObject().parent()->AddComponent<CanvasGroup>()->setInteractable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        RectTransform* group =
            MakeRect(root(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {400, 400}, "Group");
        Button* button = MakeButton(&group->sceneObject(), {0, 0}, {200, 200}, clicks);
        c.setUp(*button);
        // The button's image is still a raycast target, so the press stops here instead of falling
        // through to what lies below. This press and the tap after it share one counter, which has
        // to stay at zero for both.
        EXPECT_TRUE(Press({0, 0}));
        Tap(ToScreen({0, 0}));
        EXPECT_EQ(clicks, 0);
        Destroy(&group->sceneObject());
        Step();
    }
}

TEST_F(UISystemTest, AGroupThatDoesNotBlockRaycastsLetsPressesThrough) {
    int clicks = 0;
    MakeButton(root(), {0, 0}, {200, 200}, clicks, "Below");
    RectTransform* overlay = MakeRect(root(), {0, 0}, {1, 1}, Vec2(0.5f), {0, 0}, {0, 0}, "Fading screen");
    CanvasGroup* group = overlay->sceneObject().AddComponent<CanvasGroup>();
    overlay->sceneObject().AddComponent<Image>();
    MakeImage(&overlay->sceneObject(), {0, 0}, {100, 100}, "Screen content");

    Tap(ToScreen({0, 0}));
    // A new group blocks presses until told otherwise, so the overlay covers the button.
    EXPECT_EQ(clicks, 0);

    // The setting covers the group's own image as well as the content below it, since both lie
    // over the button at the centre.
    group->setBlocksRaycasts(false);
    Tap(ToScreen({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Press({300, 500}));  // nothing else there

    // Its setting no longer counts, so the full-canvas image takes the press at a point that was
    // empty a moment ago.
    group->setEnabled(false);  // a disabled group has no say
    EXPECT_TRUE(Press({300, 500}));
}

TEST_F(UISystemTest, OnlyActiveEnabledTargetsAreHit) {
    struct Case {
        const char* name;
        void (*setUp)(SceneObject&);
        bool hit;
    };
    // Text is no target unless asked to be, unlike an image. The last case sets no string, so it
    // is the rectangle that is hit and not the letters.
    const Case cases[] = {
        {"image", [](SceneObject& o) { o.AddComponent<Image>(); }, true},
        {"inactive image",
         [](SceneObject& o) {
             o.AddComponent<Image>();
             o.SetActive(false);
         },
         false},
        {"image under an inactive parent",
         [](SceneObject& o) {
             o.AddComponent<Image>();
             o.parent()->SetActive(false);
         },
         false},
        {"disabled image", [](SceneObject& o) { o.AddComponent<Image>()->setEnabled(false); }, false},
        {"image not a raycast target",
         [](SceneObject& o) { o.AddComponent<Image>()->setRaycastTarget(false); }, false},
        {"text", [](SceneObject& o) { o.AddComponent<Text>()->setText("Level 3"); }, false},
        {"text as raycast target", [](SceneObject& o) { o.AddComponent<Text>()->setRaycastTarget(true); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder has no graphic, so a press that misses the target finds nothing else to
        // consume it.
        RectTransform* holder = MakeRect(root(), {0, 0}, {1, 1}, Vec2(0.5f), {0, 0}, {0, 0}, "Holder");
        RectTransform* target =
            MakeRect(&holder->sceneObject(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {200, 200});
        c.setUp(target->sceneObject());
        EXPECT_EQ(Press({0, 0}), c.hit);
        Destroy(&holder->sceneObject());
        Step();
    }
}

TEST_F(UISystemTest, ScaledAndRotatedWidgetsAreHitWhereTheyAreDrawn) {
    Image* image = MakeImage(root(), {0, 0}, {200, 100});
    SceneObject& o = image->sceneObject();
    EXPECT_TRUE(Press({80, 0}));

    // No frame runs between these changes and the presses, so hits must follow the current
    // transform. The half extents are now 50 x 25: (40, 20) is inside, while (40, 30) is too high.
    o.setLocalScale({0.5f, 0.5f, 1.0f});  // now 100 x 50
    EXPECT_FALSE(Press({80, 0}));
    EXPECT_TRUE(Press({40, 20}));
    EXPECT_FALSE(Press({40, 30}));

    o.setLocalScale(Vec3(1.0f));
    o.setLocalEulerAngles({0, 0, 90});  // now 100 wide, 200 tall
    EXPECT_FALSE(Press({80, 0}));
    EXPECT_TRUE(Press({0, 90}));

    o.setLocalEulerAngles({0, 0, 0});
    // With a zero scale the widget has no area, so even a press at its very centre has to miss.
    o.setLocalScale(Vec3(0.0f));  // popped down to nothing
    EXPECT_FALSE(Press({0, 0}));
}

TEST_F(UISystemTest, HigherSortingOrderGetsThePressFirst) {
    Image* below = MakeImage(root(), {0, 0}, {300, 300}, "Below");
    Canvas* popup = MakeCanvas(View::Overlay, "Popup");
    Image* above = MakeImage(&popup->sceneObject(), {0, 0}, {300, 300}, "Above");

    // The two canvases are of different kinds, yet the sorting order alone ranks them: 5 puts this
    // one above the popup, which still has its initial order.
    canvas->setSortingOrder(5);
    EXPECT_EQ(engine->ui().Raycast(ToScreen({0, 0})), below);
    popup->setSortingOrder(10);
    EXPECT_EQ(engine->ui().Raycast(ToScreen({0, 0})), above);
    // On equal orders the later canvas is on top.
    canvas->setSortingOrder(10);
    EXPECT_EQ(engine->ui().Raycast(ToScreen({0, 0})), above);
    popup->setEnabled(false);
    EXPECT_EQ(engine->ui().Raycast(ToScreen({0, 0})), below);
}

TEST_F(UISystemTest, APressRightAfterAResizeHitsTheButtonWhereItNowIs) {
    int clicks = 0;
    RectTransform* corner = MakeRect(root(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}, "Corner");
    corner->sceneObject().AddComponent<Image>();
    corner->sceneObject().AddComponent<Button>()->onClick.Add([&clicks] { ++clicks; });
    Step();

    UseScreen(1440, 2560);  // the canvas widens to 900; no frame has laid it out yet
    // At 1.6 pixels per unit the button spans x 1248 to 1408 and y 2368 to 2528, so (1400, 2520)
    // is inside. In units that is x = 1400 / 1.6 - 450 = 425, beyond the 340 where the button
    // ended on the 720 wide canvas, so a stale layout would miss.
    EXPECT_TRUE(engine->ui().HandlePress({1440 - 40, 2560 - 40}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UISystemTest, DrawListFollowsHierarchyOrderAndGroupOpacity) {
    RectTransform* screen = MakeRect(root(), {0, 0}, {1, 1}, Vec2(0.5f), {0, 0}, {0, 0}, "Screen");
    screen->sceneObject().AddComponent<CanvasGroup>()->setAlpha(0.5f);
    Image* back = screen->sceneObject().AddComponent<Image>();
    Image* icon = MakeImage(&screen->sceneObject(), {0, 0}, {50, 50}, "Icon");
    Text* label =
        MakeRect(&icon->sceneObject(), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {40, 20}, "Label")
            ->sceneObject()
            .AddComponent<Text>();
    Image* hidden = MakeImage(&screen->sceneObject(), {0, 0}, {50, 50}, "Hidden");
    hidden->sceneObject().SetActive(false);
    Image* top = MakeImage(root(), {0, 0}, {10, 10}, "Top");
    Step();

    std::vector<UISystem::DrawItem> items;
    engine->ui().CollectDrawList(*canvas, items);
    // Parents come before their children and a whole subtree before the next sibling; the inactive
    // image gives no item.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].image, back);
    EXPECT_EQ(items[1].image, icon);
    EXPECT_EQ(items[2].text, label);
    EXPECT_EQ(items[2].image, nullptr);
    EXPECT_EQ(items[3].image, top);
    // The group's opacity reaches the label two levels down, while the image outside the group
    // stays opaque.
    EXPECT_FLOAT_EQ(items[2].alpha, 0.5f);
    EXPECT_FLOAT_EQ(items[3].alpha, 1.0f);
    EXPECT_EQ(items[1].rect.size(), Vec2(50, 50));
}

}  // namespace
}  // namespace ym
