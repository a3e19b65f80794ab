#ifdef __EMSCRIPTEN__

#include "platform/sdl/BrowserPage.h"

#include <SDL.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <utility>

#include "platform/Engine.h"
#include "platform/sdl/SdlHost.h"
#include "platform/services/Vibrator.h"
#include "platform/storage/FileKeyValueStore.h"

// The page's half lives in BrowserPage.js; these reach it.
EM_JS(void, ym_js_save_data_folder, (), { ymPage.saveDataFolder(); });
EM_JS(void, ym_js_vibrate, (int milliseconds), { ymPage.vibrate(milliseconds); });
EM_JS(void, ym_js_set_status, (const char* json), { ymPage.showStatus(UTF8ToString(json)); });
EM_JS(void, ym_js_watch_lifecycle, (), { ymPage.watchLifecycle(); });

namespace ym {

namespace {

void PushEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

void Step(void* host) {
    if (!static_cast<SdlHost*>(host)->RunFrame()) emscripten_cancel_main_loop();
}

class PageVibrator : public Vibrator {
public:
    void Pulse(int milliseconds) override {
        if (milliseconds > 0) ym_js_vibrate(std::min(milliseconds, 5000));
    }
};

class PersistentFileStore : public KeyValueStore {
public:
    explicit PersistentFileStore(std::filesystem::path file) : m_File(std::move(file)) {}
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return m_File.GetString(key, fallback);
    }
    void SetString(const std::string& key, const std::string& value) override {
        m_File.SetString(key, value);
    }
    bool HasKey(const std::string& key) const override { return m_File.HasKey(key); }
    void DeleteKey(const std::string& key) override { m_File.DeleteKey(key); }
    bool Flush() override {
        if (!m_File.Flush()) return false;
        BrowserPage::SaveDataFolder();
        return true;
    }

private:
    FileKeyValueStore m_File;
};

}  // namespace

void BrowserPage::RunFrames(SdlHost& host) {
    // 0: at the display's rate, through requestAnimationFrame, which also stops while the tab is
    // hidden. The last 0: this returns, rather than unwinding the caller's stack by a JavaScript
    // exception, which would run the destructors of what is on it (WebAssembly's exception
    // handling cleans up for any exception).
    emscripten_set_main_loop_arg(&Step, &host, 0, 0);
}

void BrowserPage::Attach(Engine& engine) {
    engine.SetVibrator(std::make_unique<PageVibrator>());
    static bool watching = false;
    if (!watching) ym_js_watch_lifecycle();
    watching = true;
}

std::unique_ptr<KeyValueStore> BrowserPage::PersistentStore(std::filesystem::path file) {
    return std::make_unique<PersistentFileStore>(std::move(file));
}

void BrowserPage::SaveDataFolder() {
    ym_js_save_data_folder();
}

void BrowserPage::SetStatus(const std::string& json) {
    ym_js_set_status(json.c_str());
}

}  // namespace ym

// Called by the page (BrowserPage.js). SDL's event watches see a pushed event at once, so the game
// saves and its sound holds before the page is hidden or gone, not on the next frame (which a hidden
// page never runs).
// Then the whole data folder goes to the browser's storage, whatever the game wrote there since
// (the analytics lines are no flush of the store).
extern "C" {

EMSCRIPTEN_KEEPALIVE void ym_page_visibility(int hidden) {
    if (hidden) {
        ym::PushEvent(SDL_APP_WILLENTERBACKGROUND);
        ym::PushEvent(SDL_APP_DIDENTERBACKGROUND);
        ym::BrowserPage::SaveDataFolder();
    } else {
        ym::PushEvent(SDL_APP_DIDENTERFOREGROUND);
    }
}

EMSCRIPTEN_KEEPALIVE void ym_page_closing() {
    ym::PushEvent(SDL_APP_WILLENTERBACKGROUND);
    ym::BrowserPage::SaveDataFolder();
}

EMSCRIPTEN_KEEPALIVE void ym_page_back() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    event.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&event);
}
}

#endif  // __EMSCRIPTEN__
