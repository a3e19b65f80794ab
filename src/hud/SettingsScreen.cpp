/*
 * Lets the player flip stored switches. A tap on sound, vibration or colour symbols inverts the
 * value held in Settings, saves it, then repaints the labels from Settings, so the screen keeps no
 * copy of its own that could drift.
 */
#include "hud/SettingsScreen.h"

#include "platform/ui/Text.h"
#include "profile/Settings.h"
#include "screens/ScreenManager.h"

namespace ym {

namespace {
void ShowState(const Ref<Text>& label, bool on) {
    if (Text* text = label.get()) text->setText(on ? "On" : "Off");
}
}  // namespace

void SettingsScreen::Open() {
    ScreenManager::Add<SettingsScreen>(kName, "ScaleShow", "ScaleHide");
}

void SettingsScreen::Show() {
    const Settings::Values& v = Settings::values();
    ShowState(m_SoundState, v.sound);
    ShowState(m_VibrationState, v.vibration);
    ShowState(m_SymbolsState, v.colorSymbols);
}

void SettingsScreen::OnSoundTap() {
    Settings::setSound(!Settings::values().sound);
    // Saved on the tap itself, so closing the screen has nothing left to write.
    Settings::Save();
    Show();
}

void SettingsScreen::OnVibrationTap() {
    Settings::setVibration(!Settings::values().vibration);
    Settings::Save();
    Show();
}

void SettingsScreen::OnSymbolsTap() {
    Settings::setColorSymbols(!Settings::values().colorSymbols);
    Settings::Save();
    Show();
}

void SettingsScreen::OnCloseTap() {
    ScreenManager::Close();
}

}  // namespace ym
