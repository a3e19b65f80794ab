#include "profile/Settings.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/services/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace ym {

namespace {
Settings::Values g_Values;
bool g_Loaded = false;

Settings::Values& Live() {
    if (!g_Loaded) {
        g_Loaded = true;
        const std::string text = Engine::Current().store().GetString(Settings::kKey, "");
        if (!text.empty() && !Settings::FromJson(text, g_Values)) {
            Log::Warning("the stored settings could not be read; the defaults are used");
            g_Values = {};
        }
    }
    return g_Values;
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
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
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

void Settings::Reset() {
    g_Loaded = false;
    g_Values = {};
}

}  // namespace ym
