#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class AudioSource;

// Plays the background music for the whole run, on the music bus (the settings' Music switch mutes
// it), and steps it back under the effects: while an effect is heard, the music's gain glides down
// to kDucked, and back up once the effects are over.
class MusicPlayer : public Component {
public:
    static constexpr float kDucked = 0.45f;
    static constexpr float kGlideSeconds = 0.3f;  // real time in which a change mostly settles

    // Level data: the looping source of the music.
    Ref<AudioSource> m_Source;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace ym
