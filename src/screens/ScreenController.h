#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class SceneObject;

// On the root object of every open screen: the component the screen was opened as, the shield made
// for it and its clip names. When the screen's object is destroyed it takes the screen off the
// manager's list and lets the shield fade out and go.
class ScreenController : public Component {
public:
    Component* screen() const { return m_Screen.get(); }
    void setScreen(Component* screen) { m_Screen = screen; }
    SceneObject* shield() const { return m_Shield.get(); }
    void setShield(SceneObject* shield) { m_Shield = shield; }
    const std::string& showAnimation() const { return m_ShowAnimation; }
    void setShowAnimation(std::string name) { m_ShowAnimation = std::move(name); }
    // The clip that hides the screen when the caller asks for no other.
    const std::string& hideAnimation() const { return m_HideAnimation; }
    void setHideAnimation(std::string name) { m_HideAnimation = std::move(name); }

    // The routine that starts the screen's current transition; a new transition stops it, so that a
    // show still waiting for its first frames cannot start over a hide.
    RoutineHandle transition() const { return m_Transition; }
    void setTransition(RoutineHandle handle) { m_Transition = handle; }

    void OnDestroy() override;

private:
    Ref<Component> m_Screen;
    Ref<SceneObject> m_Shield;
    std::string m_ShowAnimation;
    std::string m_HideAnimation;
    RoutineHandle m_Transition;
};

}  // namespace ym
