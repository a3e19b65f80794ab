#pragma once

#include "platform/core/Component.h"

namespace ym {

// Marks the camera that draws the UI.
class UICamera : public Component {};

}  // namespace ym
