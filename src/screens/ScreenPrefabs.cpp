#include "screens/ScreenPrefabs.h"

#include "platform/animation/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenManager.h"
#include "screens/UnscaledAnimation.h"

namespace ym {

namespace {

// A rectangle that fills its parent.
RectTransform* Stretch(SceneObject* object) {
    RectTransform* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rect->setPivot(Vec2(0.5f));
    rect->setSizeDelta(Vec2(0.0f));
    rect->setAnchoredPosition(Vec2(0.0f));
    return rect;
}

// The two clips a shield plays, under the names the manager asks for. Whatever opacity the code
// gives the image, the clips fade the group over it, so the tint keeps its own alpha.
void AddShieldClips(SceneObject* object, const char* showPath, const char* hidePath) {
    object->AddComponent<CanvasGroup>()->setAlpha(0.0f);
    Animation* animation = object->AddComponent<Animation>();
    animation->setPlayAutomatically(false);
    animation->AddClip(Resources::Clip(showPath), ScreenManager::kShieldShow);
    animation->AddClip(Resources::Clip(hidePath), ScreenManager::kShieldHide);
    object->AddComponent<UnscaledAnimation>();
}

SceneObject* BuildScreenManager(SceneObject* parent) {
    SceneObject* root = SceneObject::Create("ScreenManager", parent);
    ScreenManager* manager = root->AddComponent<ScreenManager>();

    // Draws only a colour, behind everything, while no scene camera clears the view.
    SceneObject* back = SceneObject::Create("Background Camera", root);
    Camera* background = back->AddComponent<Camera>();
    background->setClearFlags(Camera::ClearFlags::SolidColor);
    background->setBackgroundColor(ScreenPrefabs::kBackgroundColor);
    background->setDepth(-100.0f);
    background->setCullingMask(0);

    // The manager's own UI camera, far from any yard, drawing over every scene camera.
    SceneObject* eye = SceneObject::Create("UI Camera", root);
    eye->setLocalPosition({0.0f, 10000.0f, 0.0f});
    eye->setLayer(Layers::kUI);
    Camera* uiCamera = eye->AddComponent<Camera>();
    uiCamera->setOrthographic(true);
    uiCamera->setOrthographicSize(8.0f);
    uiCamera->setClearFlags(Camera::ClearFlags::Depth);
    uiCamera->setDepth(100.0f);
    uiCamera->setCullingMask(Layers::Mask(Layers::kUI));

    SceneObject* canvasObject = SceneObject::Create("Canvas", root);
    canvasObject->setLayer(Layers::kUI);
    canvasObject->AddComponent<RectTransform>();
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvas->setCamera(uiCamera);
    canvas->setSortingOrder(ScreenPrefabs::kCanvasSortingOrder);

    // The scene shield rests hidden; its cover is switched off then, so that it catches no presses.
    SceneObject* shield = SceneObject::Create("Scene Shield", canvasObject);
    shield->setLayer(Layers::kUI);
    Stretch(shield);
    AddShieldClips(shield, ScreenPrefabs::kSceneShieldShow, ScreenPrefabs::kSceneShieldHide);
    SceneObject* cover = SceneObject::Create("Cover", shield);
    cover->setLayer(Layers::kUI);
    Stretch(cover);
    cover->AddComponent<Image>()->setColor(ScreenPrefabs::kBackgroundColor);
    cover->SetActive(false);

    manager->m_BackgroundCamera = background;
    manager->m_Canvas = canvas;
    manager->m_SceneShield = shield->GetComponent<UnscaledAnimation>();
    return root;
}

SceneObject* BuildShield(SceneObject* parent) {
    SceneObject* shield = SceneObject::Create("Shield", parent);
    shield->setLayer(Layers::kUI);
    Stretch(shield);
    shield->AddComponent<Image>();  // tinted by the manager
    AddShieldClips(shield, ScreenPrefabs::kShieldShow, ScreenPrefabs::kShieldHide);
    return shield;
}

}  // namespace

PrefabRef ScreenPrefabs::ScreenManagerTemplate() {
    static const PrefabRef prefab = MakePrefab("ScreenManager", &BuildScreenManager);
    return prefab;
}

PrefabRef ScreenPrefabs::Shield() {
    static const PrefabRef prefab = MakePrefab("Shield", &BuildShield);
    return prefab;
}

void ScreenPrefabs::Register(Resources& resources) {
    resources.RegisterPrefab(ScreenManager::kTemplatePath, ScreenManagerTemplate());
    resources.RegisterPrefab(ScreenManager::kShieldPath, Shield());
}

}  // namespace ym
