#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Animation;
class SceneObject;

// A word to the player on the HUD that comes and goes with the yard: the "No moves left" banner or
// the quiet dead-end warning. Hidden when it is created.
class StuckNotice : public Component {
public:
    // Level data.
    Ref<Animation> m_Animation;              // its default clip plays as it shows
    std::vector<Ref<SceneObject>> m_Extras;  // shown and hidden with it (the halos on the buttons)

    void OnCreate() override;
    void Show();
    void Hide();
    bool shown() const;
};

}  // namespace ym
