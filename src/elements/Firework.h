#pragma once

#include "platform/core/Component.h"

namespace ym {

// Marks the level's celebration effect, an object that starts inactive and that a won level activates.
class Firework : public Component {};

}  // namespace ym
