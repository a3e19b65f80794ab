#pragma once

namespace ym {

class Engine;

// Everything the game registers with a new engine before its first scene: the operations that clips
// call by name, the resource templates, and the level scenes found in the resources.
class GameSetup {
public:
    // The scene the game starts in: it holds Main, which loads the saved level.
    static constexpr const char* kStartupScene = "Startup";

    static void Install(Engine& engine);
    // The operations that animation events call ("OnUnlockEvent"); once per run is enough.
    static void RegisterAnimationEvents();
};

}  // namespace ym
