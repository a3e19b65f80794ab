#include "platform/ui/UISystem.h"

namespace ym {

// Placeholder until the UI module lands.
bool UISystem::HandlePress(const Vec2&) { return false; }

}  // namespace ym
