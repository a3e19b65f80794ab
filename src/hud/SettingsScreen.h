#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ym {

class Text;

// The settings screen: sound, music, vibration and colour symbols on or off, kept at once.
class SettingsScreen : public Component {
public:
    static constexpr const char* kName = "Settings";

    // Level data: the labels that show each setting's state.
    Ref<Text> m_SoundState;
    Ref<Text> m_MusicState;
    Ref<Text> m_VibrationState;
    Ref<Text> m_SymbolsState;

    // Opens the screen (the HUD's gear button).
    static void Open();

    void OnStart() override { Show(); }
    void OnSoundTap();
    void OnMusicTap();
    void OnVibrationTap();
    void OnSymbolsTap();
    void OnCloseTap();

private:
    void Show();
};

}  // namespace ym
