#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Text;

// The HUD's level caption, "Level 12", set once when the level starts.
class LevelUI : public Component {
public:
    // Level data.
    Ref<Text> m_LevelText;

    void OnStart() override;
};

}  // namespace ym
