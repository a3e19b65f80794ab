/*
 * Keeps one settings record per engine, loaded from JSON in the key-value store when first
 * touched. The setters change only this live record; a caller has to follow them with Save, which
 * updates the audio mute and then writes and flushes the JSON.
 */
#include "profile/Settings.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/services/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace ym {

namespace {
// The live settings, one per engine, read from its store on first use.
struct LiveSettings {
    Settings::Values values;
    bool loaded = false;
};

Settings::Values& Live() {
    auto& live = Engine::Current().Local<LiveSettings>();
    if (!live.loaded) {
        // Set before reading, so text that fails to parse is reported once and not read again on
        // later calls.
        live.loaded = true;
        const std::string text = Engine::Current().store().GetString(Settings::kKey, "");
        if (!text.empty() && !Settings::FromJson(text, live.values)) {
            Log::Warning("the stored settings could not be read; the defaults are used");
            live.values = {};
        }
    }
    return live.values;
}
}  // namespace

std::string Settings::ToJson(const Values& v) {
    nlohmann::ordered_json j;
    j["sound"] = v.sound;
    j["vibration"] = v.vibration;
    j["colorSymbols"] = v.colorSymbols;
    return j.dump();
}

bool Settings::FromJson(const std::string& text, Values& out) {
    // With exceptions turned off, malformed text yields a discarded value, which the object check
    // rejects.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    // Filled separately so that a failure leaves the caller's values untouched. A missing key
    // keeps its default: {"sound":false} turns off sound alone, while {"sound":0} fails as a
    // whole.
    Values read;
    for (auto [key, field] : {std::pair{"sound", &read.sound}, std::pair{"vibration", &read.vibration},
                              std::pair{"colorSymbols", &read.colorSymbols}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_boolean()) return false;
        *field = it->get<bool>();
    }
    out = read;
    return true;
}

const Settings::Values& Settings::values() {
    return Live();
}

void Settings::setSound(bool on) {
    Live().sound = on;
}
void Settings::setVibration(bool on) {
    Live().vibration = on;
}
void Settings::setColorSymbols(bool on) {
    Live().colorSymbols = on;
}

void Settings::Apply() {
    Engine::Current().audio().setMuted(!Live().sound);
}

void Settings::Save() {
    Apply();
    KeyValueStore& store = Engine::Current().store();
    store.SetString(kKey, ToJson(Live()));
    store.Flush();
}

}  // namespace ym
