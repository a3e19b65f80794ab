/*
 * Assembles the HUD and its pop-up screens in code. Build makes the UI camera first, then the
 * canvas that draws through it, then the widgets, handing each component the texts, images and
 * animations it drives. Each screen getter makes its prefab once, keeps it in a static and returns
 * that same one afterwards; the prefab's lambda creates the objects under the parent it is given.
 * Shared helpers for shadows, cards and boosters keep the pieces alike, and a screen's buttons are
 * bound to the component on that screen's root.
 */
#include "hud/HudBuilder.h"

#include <cmath>
#include <map>

#include "art/YardSounds.h"
#include "boosters/SupportRailButton.h"
#include "boosters/SupportSwapButton.h"
#include "boosters/SupportUndoButton.h"
#include "boosters/SupportUnlockButton.h"
#include "hud/Gift.h"
#include "hud/GiftButton.h"
#include "hud/GiftItem.h"
#include "hud/LevelResultUI.h"
#include "hud/LevelUI.h"
#include "hud/LoadErrorScreen.h"
#include "hud/MoneyUI.h"
#include "hud/RetryButton.h"
#include "hud/SettingsScreen.h"
#include "hud/UiKit.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UICamera.h"

namespace ym {

namespace {

// A little pop that marks a credit on a widget.
std::shared_ptr<const AnimationClip> CreditPop() {
    // Built on the first call and shared from then on: the coin counter and the boosters all hold
    // this one const clip, so a change to its keys shows on each of them.
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>("Credit");
        using I = Keyframe::Interpolation;
        // The last key is back at exactly 1, so a widget keeps its laid-out size once the pop has
        // run its 0.25 s.
        c->AddTrack("", "localScale",
                    {{0.0f, Vec3(1.0f)}, {0.08f, Vec3(1.18f), I::Smooth}, {0.25f, Vec3(1.0f), I::Smooth}});
        return std::shared_ptr<const AnimationClip>(c);
    }();
    return clip;
}

// The end-of-level banner popping in and settling.
std::shared_ptr<const AnimationClip> ResultPop() {
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>("Result show");
        using I = Keyframe::Interpolation;
        // The scale overshoots to 1.08 at 0.22 s and settles at 1 by 0.34 s. z is 1 in each key,
        // so only the flat face grows.
        c->AddTrack("", "localScale",
                    {{0.0f, Vec3(0.4f, 0.4f, 1.0f)},
                     {0.22f, Vec3(1.08f, 1.08f, 1.0f), I::Smooth},
                     {0.34f, Vec3(1.0f), I::Smooth}});
        return std::shared_ptr<const AnimationClip>(c);
    }();
    return clip;
}

// A soft shadow under a widget, drawn before it: the HUD's pieces sit on the yard like cards.
Image* Shadow(SceneObject* parent, const ui::Place& place, const std::string& sprite, float drop = 6.0f,
              float cornerRadius = 24.0f) {
    // Works on a copy, so callers can pass the same place on to the widget itself. Keeping its
    // anchors and size makes the shadow follow the widget on any screen shape; only y moves, down
    // by drop.
    ui::Place under = place;
    under.position.y -= drop;
    Image* shadow = ui::Panel("Shadow", parent, under, ui::kShadow, sprite);
    // The shadow juts out below its widget, and that strip must not take taps.
    shadow->setRaycastTarget(false);
    shadow->setCornerRadius(cornerRadius);
    return shadow;
}

}  // namespace

namespace {

// The sprite name of a reward, which also ends the names of its prefab and its icon object.
const char* IconOf(GiftType type) {
    switch (type) {
        case GiftType::Money:
            return "coin";
        case GiftType::Undo:
            return "undo";
        case GiftType::Rail:
            return "rail";
        case GiftType::Swap:
            return "swap";
        case GiftType::Unlock:
            return "unlock";
    }
    return "";
}

// GiftButton drives these states by trigger: Refresh sends "Full" or "NotFull", ClaimGift sends
// "Open". The strings here must match the ones sent there, or the button stays in the state it was
// in.
std::shared_ptr<const AnimatorController> GiftButtonController() {
    static const auto controller = [] {
        using I = Keyframe::Interpolation;
        auto idle = std::make_shared<AnimationClip>("Gift idle");
        idle->AddTrack("", "localScale", {{0.0f, Vec3(1.0f)}});
        auto full = std::make_shared<AnimationClip>("Gift full");
        // The pulse starts and ends at scale 1, so its 0.8 s loop repeats without a jump.
        full->setWrapMode(WrapMode::Loop);
        full->setAmbient(true);
        full->AddTrack("", "localScale",
                       {{0.0f, Vec3(1.0f)}, {0.4f, Vec3(1.12f), I::Smooth}, {0.8f, Vec3(1.0f), I::Smooth}});
        auto open = std::make_shared<AnimationClip>("Gift open");
        open->AddTrack("", "localScale",
                       {{0.0f, Vec3(1.0f)}, {0.1f, Vec3(1.3f), I::Smooth}, {0.3f, Vec3(1.0f), I::Smooth}});
        auto c = std::make_shared<AnimatorController>();
        c->AddState("NotFull", idle);
        c->AddState("Full", full, 1.0f, true);
        c->AddState("Open", open);
        // Transitions from any state let Refresh send its trigger whatever is playing: when a
        // claim lands and the progress drops below 10, "NotFull" ends the pulse.
        c->AddTransition(AnimatorController::kAny, "NotFull", "NotFull");
        c->AddTransition(AnimatorController::kAny, "Full", "Full");
        c->AddTransition(AnimatorController::kAny, "Open", "Open");
        // A screen closed without a claim leaves the gift full, and the button shows it again.
        c->AddExitTransition("Open", "Full");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

// The pieces stack in the order they are made: shadow, button, fill, inner disc, icon. With insets
// of 5 and 15 the paper disc leaves a ring of the fill 10 units wide in view, and the icon keeps
// 104 - 2 * 28 = 48 units.
void BuildGiftButton(SceneObject* canvas) {
    using ui::Place;
    const Place place = Place::At({0.0f, 1.0f}, {28.0f, -150.0f}, {104.0f, 104.0f});
    Shadow(canvas, place, "circle");
    Button* button = ui::MakeButton("Gift", canvas, place, ui::kPaper, "circle");
    SceneObject& o = button->sceneObject();
    // The gift fills up round its button as trains leave; the icon sits on a paper disc inside.
    Image* fill = ui::Panel("Fill", &o, Place::Stretch(5.0f), ui::kAccent, "circle");
    fill->setRaycastTarget(false);
    // Radial, so the amount GiftButton::Refresh sets sweeps round the ring: a progress of 3 gives
    // 0.3 of the circle.
    fill->setFillMethod(Image::FillMethod::Radial);
    ui::Panel("Inner", &o, Place::Stretch(15.0f), ui::kPaper, "circle")->setRaycastTarget(false);
    ui::Panel("Icon", &o, Place::Stretch(28.0f), ui::kInk, "gift")->setRaycastTarget(false);
    // The object must already have its Button: GiftButton::OnCreate looks it up to bind the tap,
    // and without one it binds nothing.
    auto* gift = o.AddComponent<GiftButton>();
    // The tap handler reads the fill amount through this reference; left empty, a tap returns at
    // once and the gift screen never opens from here.
    gift->m_GiftImage = fill;
    auto* animator = o.AddComponent<Animator>();
    animator->setController(GiftButtonController());
    gift->m_Animator = animator;
}

// Makes one booster button, x units from the bottom centre. T must have m_Quantity, m_BuyUI and
// m_Animation; the component is returned so that the caller can set what only one kind needs.
template <class T>
T* BuildBooster(SceneObject* canvas, const char* name, const char* icon, float x) {
    using ui::Place;
    const Place place = Place::At({0.5f, 0.0f}, {x, 50.0f}, {132.0f, 132.0f});
    Shadow(canvas, place, "rounded", 8.0f, 30.0f);
    Button* button = ui::MakeButton(name, canvas, place, ui::kPaper, "rounded");
    button->GetComponent<Image>()->setCornerRadius(30.0f);
    SceneObject& o = button->sceneObject();
    // The anchors span the button, so the size is a difference: 132 - 60 = 72 units square. Raised
    // by 8, the icon's lower edge is 38 above the button's, clear of the price strip, which
    // reaches up to 26.
    ui::Panel("Icon", &o, {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f, 8.0f), Vec2(-60.0f)}, ui::kInk,
              icon)
        ->setRaycastTarget(false);
    // Pinned to the top right corner and pushed 10 units beyond it both ways, so the badge covers
    // less of the icon.
    Image* countBadge =
        ui::Panel("Count", &o, Place::At({1.0f, 1.0f}, {10.0f, 10.0f}, {50.0f, 50.0f}), ui::kInk, "circle");
    countBadge->setRaycastTarget(false);
    Text* count = ui::Label("Text", &countBadge->sceneObject(), Place::Stretch(), "0", 30.0f, ui::kPaper);
    count->setBold(true);
    // A longer count shrinks from 30 towards 18 to stay within the 50 unit badge.
    count->setShrinkToFit(true);
    count->setMinFontSize(18.0f);
    // Hangs 16 units below the button's lower edge, so it spans from -16 to 26 there.
    Image* buy = ui::Panel("Buy", &o, Place::At({0.5f, 0.0f}, {0.0f, -16.0f}, {116.0f, 42.0f}), ui::kAccent,
                           "rounded");
    // Half the strip's height of 42, which rounds its ends fully; change the two together.
    buy->setCornerRadius(21.0f);
    buy->setRaycastTarget(false);
    ui::Panel("Coin", &buy->sceneObject(), Place::At({0.0f, 0.5f}, {7.0f, 0.0f}, {30.0f, 30.0f}), ui::kPaper,
              "coin")
        ->setRaycastTarget(false);
    // The width is 116 - 42 = 74, centred 17 to the right, so the label runs from 38 to 112. The
    // coin before it ends at 7 + 30 = 37, and the two do not overlap.
    ui::Label("Price", &buy->sceneObject(),
              {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(17.0f, 0.0f), Vec2(-42.0f, 0.0f)}, "100", 27.0f,
              ui::kInk)
        ->setBold(true);
    auto* booster = o.AddComponent<T>();
    booster->m_Quantity = count;
    // This is the strip's object, parent of the coin and the price, so the booster reaches all
    // three through one reference.
    booster->m_BuyUI = &buy->sceneObject();
    auto* pop = o.AddComponent<Animation>();
    pop->setClip(CreditPop());
    // Off, so that the pop marks a credit and does not run when the HUD appears.
    pop->setPlayAutomatically(false);
    booster->m_Animation = pop;
    return booster;
}

}  // namespace

// Keeps one prefab per type, made on the first request. Looking up a new type inserts an empty
// reference, which the test below takes as not yet made. The reference into the map stays valid
// when other types are added.
PrefabRef HudBuilder::GiftItemTemplate(GiftType type) {
    static std::map<GiftType, PrefabRef> templates;
    auto& prefab = templates[type];
    if (!prefab) {
        // type is captured by value, since the prefab keeps the lambda after this call has
        // returned.
        prefab = MakePrefab(std::string("Gift item ") + IconOf(type), [type](SceneObject* parent) {
            Image* icon =
                ui::Panel(std::string("Reward ") + IconOf(type), parent,
                          ui::Place::At(Vec2(0.5f), Vec2(0.0f), Vec2(150.0f)), ui::kAccent, IconOf(type));
            icon->setRaycastTarget(false);
            // This value decides both the widget the icon flies to and the reward credited on
            // landing, so it must agree with the sprite above.
            icon->sceneObject().AddComponent<GiftItem>()->m_GiftType = type;
            return &icon->sceneObject();
        });
    }
    return prefab;
}

namespace {

// A card of the screens: a shadow, the paper card, and a band across its top holding its title.
Image* Card(SceneObject* root, const Vec2& size, float y, const char* title) {
    using ui::Place;
    const Place place = Place::At(Vec2(0.5f), {0.0f, y}, size);
    // The radius repeats the card's 44, so that the shadow's corners run parallel to the card's.
    Shadow(root, place, "rounded", 12.0f, 44.0f);
    Image* card = ui::Panel("Card", root, place, ui::kPaper, "rounded");
    card->setCornerRadius(44.0f);
    SceneObject* c = &card->sceneObject();
    // Anchored along the card's top edge and hung from it: the width difference of 0 keeps it as
    // wide as any card, and it reaches 132 down.
    Image* band = ui::Panel("Band", c, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, Vec2(0.0f), {0.0f, 132.0f}},
                            ui::kAccent, "rounded");
    // Matches the card's radius, so the upper corners coincide. The strip below starts at 132 - 44
    // = 88 and is 44 high, which covers just the part where the lower corners are rounded.
    band->setCornerRadius(44.0f);
    band->setRaycastTarget(false);
    // The band's lower corners are square: a strip over them.
    ui::Panel("Band Edge", c, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -88.0f}, {0.0f, 44.0f}},
              ui::kAccent)
        ->setRaycastTarget(false);
    // Centred in the band, since 14 + 104 + 14 = 132. The width is the card's less 60, and a
    // longer title shrinks to fit it.
    Text* label =
        ui::Label("Title", c, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -14.0f}, {-60.0f, 104.0f}},
                  title, 60.0f, ui::kInk);
    label->setBold(true);
    label->setShrinkToFit(true);
    return card;
}

}  // namespace

PrefabRef HudBuilder::GiftScreen() {
    static const PrefabRef prefab = MakePrefab("Gift", [](SceneObject* parent) {
        using ui::Place;
        SceneObject* root = ui::Node("Gift", parent, Place::Stretch());
        Image* card = Card(root, {560.0f, 660.0f}, 40.0f, "A gift!");
        SceneObject* c = &card->sceneObject();
        // The reward sits in a soft glow.
        ui::Panel("Glow", c, Place::At(Vec2(0.5f), {0.0f, 10.0f}, Vec2(300.0f)), {1.0f, 0.72f, 0.2f, 0.22f},
                  "circle")
            ->setRaycastTarget(false);
        ui::Panel("Halo", c, Place::At(Vec2(0.5f), {0.0f, 10.0f}, Vec2(236.0f)), {1.0f, 0.86f, 0.5f, 0.35f},
                  "circle")
            ->setRaycastTarget(false);
        // Both stars come out at the same height, 100 - 170 * 0.3 = 49, because the sign of x is
        // dropped.
        for (float x : {-170.0f, 170.0f})
            ui::Panel("Sparkle", c, Place::At(Vec2(0.5f), {x, 100.0f - std::abs(x) * 0.3f}, Vec2(46.0f)),
                      ui::kAccent, "star")
                ->setRaycastTarget(false);
        // Gift::OnStart puts the drawn icon in here. The node is made after the glow and the halo
        // and shares their centre, so the 150 unit icon shows over them and inside the halo's 236.
        SceneObject* container = ui::Node("Item", c, Place::At(Vec2(0.5f), {0.0f, 10.0f}, Vec2(200.0f)));
        const Place claimPlace = Place::At({0.5f, 0.0f}, {0.0f, 50.0f}, {320.0f, 112.0f});
        Shadow(c, claimPlace, "rounded", 6.0f, 56.0f)->setColor({0.0f, 0.0f, 0.0f, 0.14f});
        Button* claim = ui::MakeButton("Claim", c, claimPlace, ui::kAccent, "rounded");
        claim->GetComponent<Image>()->setCornerRadius(56.0f);
        ui::Label("Text", &claim->sceneObject(), Place::Stretch(), "Claim", 54.0f, ui::kInk)->setBold(true);
        auto* gift = root->AddComponent<Gift>();
        gift->m_ItemContainer = container;
        // The order must follow the values of GiftType, because Gift::OnStart uses the value as an
        // index. With Undo and Rail exchanged here, a drawn Undo would show the rail icon and
        // credit a rail.
        for (GiftType t : {GiftType::Money, GiftType::Undo, GiftType::Rail, GiftType::Swap, GiftType::Unlock})
            gift->m_ItemTemplates.push_back(GiftItemTemplate(t));
        claim->onClick.Add<&Gift::OnClaimButtonTap>(gift);
        return root;
    });
    return prefab;
}

PrefabRef HudBuilder::SettingsScreen() {
    static const PrefabRef prefab = MakePrefab("Settings", [](SceneObject* parent) {
        using ui::Place;
        SceneObject* root = ui::Node("Settings", parent, Place::Stretch());
        Image* card = Card(root, {600.0f, 720.0f}, 0.0f, "Settings");
        SceneObject* c = &card->sceneObject();
        // Qualified with ym:: because inside HudBuilder the plain name means this static method.
        // The component is added before the rows, which take the addresses of its text references.
        auto* screen = root->AddComponent<ym::SettingsScreen>();
        // What differs between the rows: the caption, the screen's reference that is to receive
        // the state label, and the method its toggle calls.
        struct Row {
            const char* name;
            Ref<Text>* state;
            void (ym::SettingsScreen::*tap)();
        };
        const Row rows[] = {{"Sound", &screen->m_SoundState, &ym::SettingsScreen::OnSoundTap},
                            {"Vibration", &screen->m_VibrationState, &ym::SettingsScreen::OnVibrationTap},
                            {"Colour symbols", &screen->m_SymbolsState, &ym::SettingsScreen::OnSymbolsTap}};
        // Counted down from the card's top. The rows start at -196, -324 and -452, and the last
        // ends at 532, above the close button's top at 720 - 46 - 104 = 570. A fourth row at -580
        // would run into that button, so the card would have to grow.
        float y = -196.0f;
        for (const Row& row : rows) {
            Text* label = ui::Label(row.name, c, Place::At({0.0f, 1.0f}, {44.0f, y}, {330.0f, 80.0f}),
                                    row.name, 42.0f, ui::kInk);
            label->setAlignment(Text::Alignment::Left);
            // The label ends at 44 + 330 = 374 and the toggle starts at 600 - 44 - 168 = 388, so a
            // longer caption has to shrink.
            label->setShrinkToFit(true);
            // A hairline between rows, under the toggle.
            ui::Panel("Rule", c,
                      {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, y - 64.0f}, {-88.0f, 3.0f}},
                      {0.16f, 0.2f, 0.3f, 0.1f})
                ->setRaycastTarget(false);
            const Place togglePlace = Place::At({1.0f, 1.0f}, {-44.0f, y}, {168.0f, 80.0f});
            Shadow(c, togglePlace, "rounded", 5.0f, 40.0f)->setColor({0.0f, 0.0f, 0.0f, 0.14f});
            Button* toggle =
                ui::MakeButton(std::string(row.name) + " Toggle", c, togglePlace, ui::kAccent, "rounded");
            toggle->GetComponent<Image>()->setCornerRadius(40.0f);
            Text* state = ui::Label("State", &toggle->sceneObject(), Place::Stretch(), "On", 40.0f, ui::kInk);
            state->setBold(true);
            *row.state = state;
            // The screen's reference and the method are copied into the handler, because rows is
            // gone by the time of a tap. Going through a Ref with a check drops a tap whose screen
            // no longer exists.
            toggle->onClick.Add([owner = Ref<ym::SettingsScreen>(screen), tap = row.tap] {
                if (ym::SettingsScreen* s = owner.get()) (s->*tap)();
            });
            y -= 128.0f;
        }
        const Place closePlace = Place::At({0.5f, 0.0f}, {0.0f, 46.0f}, {300.0f, 104.0f});
        Shadow(c, closePlace, "rounded", 6.0f, 52.0f)->setColor({0.0f, 0.0f, 0.0f, 0.14f});
        Button* close = ui::MakeButton("Close", c, closePlace, ui::kInk, "rounded");
        close->GetComponent<Image>()->setCornerRadius(52.0f);
        ui::Label("Text", &close->sceneObject(), Place::Stretch(), "Done", 48.0f, ui::kPaper)->setBold(true);
        close->onClick.Add<&ym::SettingsScreen::OnCloseTap>(screen);
        return root;
    });
    return prefab;
}

PrefabRef HudBuilder::LoadErrorScreen() {
    static const PrefabRef prefab = MakePrefab("LoadError", [](SceneObject* parent) {
        using ui::Place;
        SceneObject* root = ui::Node("LoadError", parent, Place::Stretch());
        // Laid out without Card, so it has no title band and its parts are placed directly: title
        // from 40 to 120 below the top, message from 130 to 350, button from 376.
        Image* card = ui::Panel("Card", root, Place::At(Vec2(0.5f), Vec2(0.0f), {600.0f, 520.0f}), ui::kPaper,
                                "rounded");
        ui::Label("Title", &card->sceneObject(), Place::At({0.5f, 1.0f}, {0.0f, -40.0f}, {520.0f, 80.0f}),
                  "Oh no!", 60.0f, ui::kInk)
            ->setBold(true);
        // Starts empty; the text is left to the LoadErrorScreen component, which gets the label as
        // m_Message.
        Text* message =
            ui::Label("Message", &card->sceneObject(), Place::At(Vec2(0.5f), {0.0f, 20.0f}, {520.0f, 220.0f}),
                      "", 34.0f, ui::kInk);
        Button* again =
            ui::MakeButton("TryAgain", &card->sceneObject(),
                           Place::At({0.5f, 0.0f}, {0.0f, 44.0f}, {320.0f, 100.0f}), ui::kAccent, "rounded");
        ui::Label("Text", &again->sceneObject(), Place::Stretch(), "Try again", 46.0f, ui::kInk)
            ->setBold(true);
        auto* screen = root->AddComponent<ym::LoadErrorScreen>();
        screen->m_Message = message;
        again->onClick.Add<&ym::LoadErrorScreen::OnTryAgainTap>(screen);
        return root;
    });
    return prefab;
}

// The options govern the gift button and the boosters alone; the camera, canvas, top bar, coin
// counter and result banner are built in any case.
Canvas* HudBuilder::Build(const Options& options) {
    SceneObject* cameraObject = SceneObject::Create("UI Camera");
    cameraObject->setPosition({0.0f, 0.0f, -1000.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->setOrthographic(true);
    camera->setOrthographicSize(8.0f);
    // Clearing depth alone keeps the picture already drawn, so the HUD is laid over the yard.
    camera->setClearFlags(Camera::ClearFlags::Depth);
    camera->setDepth(10.0f);
    camera->setCullingMask(Layers::Mask(Layers::kUI));
    // The canvas plane, set 10 units from the camera below, has to stay between the near and the
    // far clip.
    camera->setNearClip(0.1f);
    camera->setFarClip(50.0f);
    cameraObject->AddComponent<UICamera>();

    SceneObject* canvasObject = SceneObject::Create("HUD");
    // The camera's mask lets through kUI alone; on another layer the canvas would not be drawn.
    canvasObject->setLayer(Layers::kUI);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->setCamera(camera);
    canvas->setPlaneDistance(10.0f);
    canvas->setSortingOrder(0);

    using ui::Place;
    // The top bar: retry on the left, the level's caption in the middle, the settings on the right;
    // under them the gift on the left and the coins on the right. The caption keeps to the room
    // between the two round buttons and shrinks there on narrow screens.
    constexpr float kMargin = 28.0f, kRound = 100.0f;
    // Offsets from the top edge are negative downwards: the button takes 32 to 132, and the gift
    // button starts below it at 150.
    const Place retryPlace = Place::At({0.0f, 1.0f}, {kMargin, -32.0f}, {kRound, kRound});
    Shadow(canvasObject, retryPlace, "circle");
    Button* retry = ui::MakeButton("Retry", canvasObject, retryPlace, ui::kPaper, "circle");
    ui::Panel("Icon", &retry->sceneObject(), Place::Stretch(24.0f), ui::kInk, "retry")
        ->setRaycastTarget(false);
    retry->sceneObject().AddComponent<RetryButton>();

    const Place gearPlace = Place::At({1.0f, 1.0f}, {-kMargin, -32.0f}, {kRound, kRound});
    Shadow(canvasObject, gearPlace, "circle");
    Button* gear = ui::MakeButton("Settings", canvasObject, gearPlace, ui::kPaper, "circle");
    ui::Panel("Icon", &gear->sceneObject(), Place::Stretch(24.0f), ui::kInk, "gear")->setRaycastTarget(false);
    gear->onClick.Add([] { ym::SettingsScreen::Open(); });

    // 28 + 100 + 18 = 146 units are kept free on each side, so on a canvas 1000 wide the caption
    // gets 1000 - 292 = 708. It follows the button size and margin if those change.
    constexpr float kBeside = kMargin + kRound + 18.0f;
    auto* caption =
        ui::Label("Level", canvasObject,
                  {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -36.0f}, {-2.0f * kBeside, 92.0f}},
                  "Level", 60.0f, ui::kInk);
    caption->setBold(true);
    // With wrapping off, a long caption has to shrink, from 60 down to 30, instead of breaking
    // into a second line over the widgets below.
    caption->setWrap(false);
    caption->setShrinkToFit(true);
    caption->setMinFontSize(30.0f);
    caption->setOutlineColor(ui::kPaper);
    caption->setOutlineWidth(5.0f);
    caption->sceneObject().AddComponent<LevelUI>()->m_LevelText = caption;

    const Place coinsPlace = Place::At({1.0f, 1.0f}, {-kMargin, -152.0f}, {224.0f, 84.0f});
    Shadow(canvasObject, coinsPlace, "rounded", 6.0f, 42.0f);
    Image* coins = ui::Panel("Coins", canvasObject, coinsPlace, ui::kPaper, "rounded");
    coins->setCornerRadius(42.0f);
    coins->setRaycastTarget(false);
    ui::Panel("Coin", &coins->sceneObject(), Place::At({0.0f, 0.5f}, {12.0f, 0.0f}, {62.0f, 62.0f}),
              ui::kAccent, "coin")
        ->setRaycastTarget(false);
    // The width is 224 - 96 = 128, centred 34 to the right, so the number runs from 82 to 210,
    // clear of the coin, which ends at 12 + 62 = 74.
    Text* amount = ui::Label("Amount", &coins->sceneObject(),
                             {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(34.0f, 0.0f), Vec2(-96.0f, 0.0f)}, "0",
                             46.0f, ui::kInk);
    amount->setBold(true);
    amount->setShrinkToFit(true);
    amount->setMinFontSize(24.0f);
    // GiftItem looks this component up and flies to its object, so a money gift lands on the
    // panel. The pop sits on the same object and scales the coin and the number together.
    auto* money = coins->sceneObject().AddComponent<MoneyUI>();
    money->m_MoneyText = amount;
    auto* pop = coins->sceneObject().AddComponent<Animation>();
    pop->setClip(CreditPop());
    pop->setPlayAutomatically(false);
    money->m_Animation = pop;

    // The end-of-level banner, above every widget, low over the ground below the yard so that the
    // yard's last moment (the last train, the blast) stays in view.
    SceneObject* result = ui::Node("Result", canvasObject, Place::Stretch());
    // The pop is added to this node, so the shadow, card and text scale as one, while
    // LevelResultUI and its sound sit on the full-screen node above it.
    SceneObject* banner =
        ui::Node("Banner", result, Place::At({0.5f, 0.5f}, {0.0f, -330.0f}, {600.0f, 140.0f}));
    Shadow(banner, Place::Stretch(), "rounded", 8.0f, 40.0f);
    Image* card = ui::Panel("Card", banner, Place::Stretch(), ui::kPaper, "rounded");
    card->setCornerRadius(40.0f);
    card->setRaycastTarget(false);
    Text* resultText = ui::Label("Text", banner, Place::Stretch(16.0f), "", 64.0f, ui::kInk);
    resultText->setBold(true);
    // One line only: the text has 600 - 2 * 16 = 568 units and shrinks from 64 down to 30 to fit.
    resultText->setWrap(false);
    resultText->setShrinkToFit(true);
    resultText->setMinFontSize(30.0f);
    auto* resultUi = result->AddComponent<LevelResultUI>();
    resultUi->m_Banner = banner;
    resultUi->m_Text = resultText;
    auto* resultPop = banner->AddComponent<Animation>();
    resultPop->setClip(ResultPop());
    resultPop->setPlayAutomatically(false);
    resultUi->m_Animation = resultPop;
    auto* fanfare = result->AddComponent<AudioSource>();
    fanfare->setClip(YardSounds::Get(YardSounds::kWin));
    resultUi->m_WinSound = fanfare;

    if (options.gift) BuildGiftButton(canvasObject);
    if (options.boosters) {
        // The four centres are 156 apart and a button is 132 wide, which leaves gaps of 24 and a
        // row from -300 to 300 about the middle.
        BuildBooster<SupportUndoButton>(canvasObject, "Undo", "undo", -234.0f);
        // Only this booster takes pieces, set through the component that BuildBooster returns.
        BuildBooster<SupportRailButton>(canvasObject, "Extra Rail", "rail", -78.0f)->m_SupportRailsTemplates =
            options.railPieces;
        BuildBooster<SupportSwapButton>(canvasObject, "Swap", "swap", 78.0f);
        BuildBooster<SupportUnlockButton>(canvasObject, "Unlock", "unlock", 234.0f);
    }
    return canvas;
}

}  // namespace ym
