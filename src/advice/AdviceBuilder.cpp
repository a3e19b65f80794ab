#include "advice/AdviceBuilder.h"

#include <memory>
#include <string>
#include <utility>

#include "advice/HintHand.h"
#include "advice/StuckNotice.h"
#include "advice/StuckWatch.h"
#include "boosters/SupportUndoButton.h"
#include "hud/HudBuilder.h"
#include "hud/RetryButton.h"
#include "hud/UiKit.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "solver/SolverRules.h"

namespace ym {

namespace {

using ui::Place;
using I = Keyframe::Interpolation;

// Where the banner and the warning stand: high, right under the top bar, over the tracks the trains
// leave by (or the locomotives), so that the open ends of the sidings and the lead, which say why
// the yard is stuck, stay in view.
constexpr float kUnderHud = HudBuilder::kTopReach + 16.0f;

std::shared_ptr<const AnimationClip> BannerPop() {
    // Made on the first call and shared by later ones. The scale overshoots to 1.06 at 0.2 s and
    // ends at exactly 1, so the banner is left at its laid-out size.
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>("Stuck banner show");
        c->AddTrack("", "localScale",
                    {{0.0f, Vec3(0.6f, 0.6f, 1.0f)},
                     {0.2f, Vec3(1.06f, 1.06f, 1.0f), I::Smooth},
                     {0.32f, Vec3(1.0f), I::Smooth}});
        return std::shared_ptr<const AnimationClip>(c);
    }();
    return clip;
}

// The warning is quiet: it fades in, slowly.
std::shared_ptr<const AnimationClip> WarningFade() {
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>("Dead end warning show");
        c->AddTrack("", "canvasGroup.alpha", {{0.0f, 0.0f}, {0.8f, 1.0f, I::Smooth}});
        return std::shared_ptr<const AnimationClip>(c);
    }();
    return clip;
}

// A glow behind a button that breathes: out and fainter, back and brighter.
std::shared_ptr<const AnimationClip> HaloPulse() {
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>("Stuck halo pulse");
        c->AddTrack("", "localScale",
                    {{0.0f, Vec3(0.95f, 0.95f, 1.0f), I::Smooth},
                     {0.6f, Vec3(1.25f, 1.25f, 1.0f), I::Smooth},
                     {1.2f, Vec3(0.95f, 0.95f, 1.0f)}});
        c->AddTrack("", "image.color.a", {{0.0f, 0.95f, I::Smooth}, {0.6f, 0.45f, I::Smooth}, {1.2f, 0.95f}});
        c->setWrapMode(WrapMode::Loop);
        // It breathes while the player is about, and rests when the phone is left lying.
        c->setAmbient(true);
        return std::shared_ptr<const AnimationClip>(c);
    }();
    return clip;
}

// Keeps a decorative image from catching taps meant for what lies beneath it, and returns the same
// image so that calls can be chained.
Image* Quiet(Image* image) {
    image->setRaycastTarget(false);
    return image;
}

// A halo drawn just behind a HUD button, over its shadow.
SceneObject* Halo(const RectTransform& button) {
    SceneObject& target = button.sceneObject();
    // For a 100 by 80 button with pivot (1, 0) at (-20, 30), the centre below comes to (-20 - 50,
    // 30 + 40) = (-70, 70).
    const Vec2 size = button.size();
    // Centred on the button whatever its pivot.
    const Vec2 centre = button.anchoredPosition() + (Vec2(0.5f) - button.pivot()) * size;
    // Reusing the button's anchors keeps `centre` measured from the same reference as the button's
    // own position. The extra 36 leaves a rim of 18 on each side.
    Place place{button.anchorMin(), button.anchorMax(), Vec2(0.5f), centre, size + Vec2(36.0f)};
    Image* halo = Quiet(ui::Panel("Halo", target.parent(), place, ui::kAccent, Image::kCircle));
    // Taking the button's index pushes the button one place later among its siblings, so it is
    // drawn over the halo.
    halo->sceneObject().SetSiblingIndex(target.GetSiblingIndex());
    auto* animation = halo->sceneObject().AddComponent<Animation>();
    animation->setClip(HaloPulse());
    // StuckNotice::Show starts the pulse, after it has made the halo active.
    animation->setPlayAutomatically(false);
    return &halo->sceneObject();
}

// A word beside its icon, e.g. the undo arrow and "Undo", centred at `x` on the banner's lower line.
void IconWord(SceneObject* parent, float x, const std::string& icon, const std::string& word) {
    // About as wide as an icon and a short word, so that the pair looks centred.
    constexpr float kWidth = 164.0f, kIcon = 48.0f, kGap = 10.0f;
    SceneObject* chip = ui::Node(word, parent, Place::At({0.5f, 0.0f}, {x, 30.0f}, {kWidth, 56.0f}));
    Quiet(ui::Panel("Icon", chip, Place::At({0.0f, 0.5f}, Vec2(0.0f), Vec2(kIcon)), ui::kInk, icon));
    // The label fills the chip to the right of the icon: it starts at 48 + 10 = 58 and is 164 - 58
    // = 106 wide.
    Text* label = ui::Label(
        "Word", chip, {Vec2(0.0f), Vec2(1.0f), {0.0f, 0.5f}, {kIcon + kGap, 0.0f}, {-(kIcon + kGap), 0.0f}},
        word, 42.0f, ui::kInk);
    label->setAlignment(Text::Alignment::Left);
    label->setVerticalAlignment(Text::VerticalAlignment::Middle);
}

StuckNotice* Banner(SceneObject* parent, const std::vector<SceneObject*>& halos) {
    SceneObject* banner =
        ui::Node("No Moves Banner", parent, Place::At({0.5f, 1.0f}, {0.0f, -kUnderHud}, {600.0f, 176.0f}));
    Place under = Place::Stretch();
    under.position.y = -8.0f;
    Quiet(ui::Panel("Shadow", banner, under, ui::kShadow, Image::kRounded))->setCornerRadius(40.0f);
    Quiet(ui::Panel("Card", banner, Place::Stretch(), ui::kPaper, Image::kRounded))->setCornerRadius(40.0f);
    Text* title = ui::Label("Title", banner,
                            {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -14.0f}, {-40.0f, 84.0f}},
                            AdviceBuilder::kNoMoves, 58.0f, ui::kInk);
    title->setBold(true);
    title->setWrap(false);
    title->setShrinkToFit(true);
    title->setMinFontSize(30.0f);
    IconWord(banner, -150.0f, "undo", "Undo");
    Text* either = ui::Label("Or", banner, Place::At({0.5f, 0.0f}, {0.0f, 30.0f}, {64.0f, 56.0f}), "or",
                             36.0f, Vec4(ui::kInk.x, ui::kInk.y, ui::kInk.z, 0.6f));
    either->setAlignment(Text::Alignment::Center);
    either->setVerticalAlignment(Text::VerticalAlignment::Middle);
    IconWord(banner, 150.0f, "retry", "Retry");

    auto* notice = banner->AddComponent<StuckNotice>();
    auto* animation = banner->AddComponent<Animation>();
    animation->setClip(BannerPop());
    animation->setPlayAutomatically(false);
    notice->m_Animation = animation;
    for (SceneObject* halo : halos) notice->m_Extras.emplace_back(halo);
    return notice;
}

StuckNotice* Warning(SceneObject* parent) {
    SceneObject* warning =
        ui::Node("Dead End Warning", parent, Place::At({0.5f, 1.0f}, {0.0f, -kUnderHud}, {640.0f, 112.0f}));
    Quiet(ui::Panel("Card", warning, Place::Stretch(), Vec4(ui::kInk.x, ui::kInk.y, ui::kInk.z, 0.78f),
                    Image::kRounded))
        ->setCornerRadius(28.0f);
    Text* text =
        ui::Label("Text", warning, Place::Stretch(18.0f), AdviceBuilder::kDeadEnd, 36.0f, ui::kPaper);
    text->setAlignment(Text::Alignment::Center);
    text->setVerticalAlignment(Text::VerticalAlignment::Middle);
    text->setWrap(true);
    text->setShrinkToFit(true);
    text->setMinFontSize(24.0f);
    warning->AddComponent<CanvasGroup>()->setBlocksRaycasts(false);

    auto* notice = warning->AddComponent<StuckNotice>();
    auto* animation = warning->AddComponent<Animation>();
    animation->setClip(WarningFade());
    animation->setPlayAutomatically(false);
    notice->m_Animation = animation;
    return notice;
}

HintHand* Hand(SceneObject* parent) {
    // The ripple is a sibling of the hand, so it keeps its place while the hand glides, shrinks
    // and fades. HintHand positions both with points in their common parent's rectangle, so they
    // must stay under the same parent.
    Image* ripple = Quiet(ui::Panel("Hint Ripple", parent, Place::At(Vec2(0.5f), Vec2(0.0f), Vec2(120.0f)),
                                    Vec4(1.0f, 1.0f, 1.0f, 0.7f), Image::kCircle));
    // The fingertip of the hand icon is at the rectangle's top, a little left of its middle: the
    // pivot puts it on the point tapped.
    SceneObject* hand = ui::Node("Hint Hand", parent, Place::At(Vec2(0.5f), Vec2(0.0f), Vec2(132.0f)));
    hand->GetComponent<RectTransform>()->setPivot({0.425f, 0.945f});
    // Three copies of one icon, from back to front: an offset shadow, an outline 5 larger on each
    // side, and the hand itself.
    Quiet(ui::Panel("Shadow", hand, {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), {7.0f, -8.0f}, Vec2(8.0f)},
                    Vec4(0.0f, 0.0f, 0.0f, 0.35f), "hand"));
    Quiet(ui::Panel("Outline", hand, {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(10.0f)}, ui::kInk,
                    "hand"));
    Quiet(ui::Panel("Hand", hand, Place::Stretch(), ui::kPaper, "hand"));
    auto* group = hand->AddComponent<CanvasGroup>();
    group->setBlocksRaycasts(false);
    auto* hint = hand->AddComponent<HintHand>();
    hint->m_Group = group;
    hint->m_Ripple = ripple->sceneObject().GetComponent<RectTransform>();
    hint->m_RippleImage = ripple;
    return hint;
}

}  // namespace

StuckWatch* AdviceBuilder::Build(const LevelData& level, const TrackLayout& track, Canvas& hud,
                                 std::vector<Ref<RailBranch>> sidings,
                                 std::vector<std::vector<Ref<Railcar>>> railcars) {
    SceneObject* canvas = &hud.sceneObject();
    RetryButton* retry = canvas->GetComponentInChildren<RetryButton>();
    SupportUndoButton* undo = canvas->GetComponentInChildren<SupportUndoButton>();
    RectTransform* retryRect = retry ? retry->GetComponent<RectTransform>() : nullptr;
    RectTransform* undoRect = undo ? undo->GetComponent<RectTransform>() : nullptr;
    std::vector<SceneObject*> halos;
    for (const RectTransform* button : {undoRect, retryRect})
        if (button) halos.push_back(Halo(*button));

    // Over the HUD's widgets, under nothing of its own that catches a tap.
    SceneObject* advice = ui::Node("Advice", canvas, Place::Stretch());
    auto* watch = advice->AddComponent<StuckWatch>();
    std::string error;
    // A level past the solver's limits gets no watch's word, only the rules.
    if (auto rules = SolverRules::Build(level, track, error)) watch->m_Rules.emplace(std::move(*rules));
    watch->m_Sidings = std::move(sidings);
    watch->m_Railcars = std::move(railcars);
    watch->m_Banner = Banner(advice, halos);
    watch->m_Warning = Warning(advice);
    watch->m_Hand = Hand(advice);
    watch->m_UndoButton = undoRect;
    watch->m_RetryButton = retryRect;
    return watch;
}

}  // namespace ym
