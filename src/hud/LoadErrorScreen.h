#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Text;

// Shown when a level cannot be loaded, so that the player is never left behind a covered screen:
// says so, and offers to try again.
class LoadErrorScreen : public Component {
public:
    static constexpr const char* kName = "LoadError";

    // Level data.
    Ref<Text> m_Message;

    // Opens the screen for a failed load of `sceneName`.
    static void Show(const std::string& sceneName, const std::string& error);
    // Bound to the screen's button.
    void OnTryAgainTap();
};

}  // namespace ym
