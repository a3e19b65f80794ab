/*
 * Creates the HUD in code: a camera of its own that draws the UI layer, a canvas bound to that
 * camera, and on it the retry button, level caption and coin counter. The caption and counter
 * start with placeholder text, which LevelUI and MoneyUI replace from the profile. Build hands
 * back the canvas.
 */
#include "level/HudBuilder.h"

#include "hud/LevelUI.h"
#include "hud/MoneyUI.h"
#include "hud/RetryButton.h"
#include "hud/UiKit.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/UICamera.h"

namespace ym {

namespace {

// A little pop that marks a credit on a widget.
std::shared_ptr<const AnimationClip> CreditPop() {
    // Built once and shared; it grows to 1.18 and is back at 1 after 0.25 s, so the widget keeps
    // its size.
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>("Credit");
        using I = Keyframe::Interpolation;
        c->AddTrack("", "localScale", {{0.0f, Vec3(1.0f)}, {0.08f, Vec3(1.18f), I::Smooth}, {0.25f, Vec3(1.0f), I::Smooth}});
        return std::shared_ptr<const AnimationClip>(c);
    }();
    return clip;
}

}  // namespace

Canvas* HudBuilder::Build() {
    SceneObject* cameraObject = SceneObject::Create("UI Camera");
    cameraObject->setPosition({0.0f, 0.0f, -1000.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->setOrthographic(true);
    camera->setOrthographicSize(8.0f);
    // Clears depth only, so what other cameras have already drawn stays visible behind the HUD.
    camera->setClearFlags(Camera::ClearFlags::Depth);
    camera->setDepth(10.0f);
    camera->setCullingMask(Layers::Mask(Layers::kUI));
    camera->setNearClip(0.1f);
    camera->setFarClip(50.0f);
    cameraObject->AddComponent<UICamera>();

    SceneObject* canvasObject = SceneObject::Create("HUD");
    canvasObject->setLayer(Layers::kUI);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->setCamera(camera);
    canvas->setPlaneDistance(10.0f);
    canvas->setSortingOrder(0);

    using ui::Place;
    // Top left: retry.
    Button* retry = ui::MakeButton("Retry", canvasObject, Place::At({0.0f, 1.0f}, {28.0f, -36.0f}, {104.0f, 104.0f}),
                                   ui::kPaper, "circle");
    // The icon lies over the button, so it is kept out of hit tests and taps reach the button.
    ui::Panel("Icon", &retry->sceneObject(), Place::Stretch(22.0f), ui::kInk, "retry")->setRaycastTarget(false);
    retry->sceneObject().AddComponent<RetryButton>();

    // Top centre: the level caption.
    auto* caption = ui::Label("Level", canvasObject, Place::At({0.5f, 1.0f}, {0.0f, -48.0f}, {420.0f, 90.0f}), "Level",
                              56.0f, ui::kInk);
    caption->setBold(true);
    caption->sceneObject().AddComponent<LevelUI>()->m_LevelText = caption;

    // Top right: coins.
    Image* coins = ui::Panel("Coins", canvasObject, Place::At({1.0f, 1.0f}, {-28.0f, -44.0f}, {230.0f, 86.0f}),
                             ui::kPaper, "rounded");
    coins->setRaycastTarget(false);
    ui::Panel("Coin", &coins->sceneObject(), Place::At({0.0f, 0.5f}, {14.0f, 0.0f}, {60.0f, 60.0f}), ui::kAccent, "coin")
        ->setRaycastTarget(false);
    // Stretched across the panel, 80 narrower and shifted 30 right: in a panel 230 wide it runs
    // from 70 to 220, leaving the left end to the coin.
    Text* amount = ui::Label("Amount", &coins->sceneObject(),
                             {Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(30.0f, 0.0f), Vec2(-80.0f, 0.0f)}, "0", 46.0f,
                             ui::kInk);
    amount->setBold(true);
    auto* money = coins->sceneObject().AddComponent<MoneyUI>();
    money->m_MoneyText = amount;
    // The Animation sits on the panel because the clip scales its own object, so coin and amount
    // grow with it.
    auto* pop = coins->sceneObject().AddComponent<Animation>();
    pop->setClip(CreditPop());
    pop->setPlayAutomatically(false);
    money->m_Animation = pop;
    return canvas;
}

}  // namespace ym
