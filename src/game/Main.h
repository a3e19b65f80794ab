#pragma once

#include "platform/core/Component.h"

namespace ym {

// Sits in the start-up scene and starts the game at the saved level.
class Main : public Component {
public:
    void OnStart() override;
};

}  // namespace ym
