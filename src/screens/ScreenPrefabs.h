#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Prefab.h"

namespace ym {

class Resources;

// The screen manager's templates: "Prefabs/ScreenManager" (the manager with its canvas, cameras and
// scene shield) and "Prefabs/Shield" (the tinted cover made under every screen).
class ScreenPrefabs {
public:
    static constexpr const char* kSceneShieldShow = "Animations/SceneShieldShow";
    static constexpr const char* kSceneShieldHide = "Animations/SceneShieldHide";
    static constexpr const char* kShieldShow = "Animations/ShieldShow";
    static constexpr const char* kShieldHide = "Animations/ShieldHide";
    // Above any level HUD.
    static constexpr int kCanvasSortingOrder = 100;
    // The colour behind every scene, which the scene shield covers the view with.
    static inline const Vec4 kBackgroundColor{0.09f, 0.10f, 0.14f, 1.0f};

    static PrefabRef ScreenManagerTemplate();
    static PrefabRef Shield();
    static void Register(Resources& resources);
};

}  // namespace ym
