#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Animation;
class AudioSource;
class Game;
class Text;

// The banner over the yard while a level ends: "Level complete!" through the wait before the next
// level, "Boom! Try again" before the retry. It watches the level's state, so the level's rules
// need not know it is there.
class LevelResultUI : public Component {
public:
    static constexpr const char* kWinText = "Level complete!";
    static constexpr const char* kLoseText = "Boom! Try again";

    // Level data.
    Ref<SceneObject> m_Banner;  // inactive until the level ends
    Ref<Text> m_Text;
    Ref<Animation> m_Animation;   // plays its clip as the banner shows
    Ref<AudioSource> m_WinSound;  // played with a win

    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<Game> m_Game;
    bool m_Shown = false;
};

}  // namespace ym
