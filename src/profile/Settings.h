#pragma once

#include <string>

namespace ym {

// The player's settings: sound, vibration and the colour symbols. Kept in the key-value store under
// a key of their own ("SETTINGS"), never inside the profile record, whose form is fixed.
class Settings {
public:
    static constexpr const char* kKey = "SETTINGS";

    struct Values {
        bool sound = true;
        bool vibration = true;
        bool colorSymbols = true;  // every colour also shows its own symbol

        bool operator==(const Values&) const = default;
    };

    // The live settings, read from the store on first use.
    static const Values& values();
    static void setSound(bool on);
    static void setVibration(bool on);
    static void setColorSymbols(bool on);
    // Applies the settings to the engine (the audio backend's mute) and writes them to the store.
    static void Save();
    // Applies what is stored to the engine (at start-up).
    static void Apply();

    static std::string ToJson(const Values& v);
    static bool FromJson(const std::string& text, Values& out);
};

}  // namespace ym
