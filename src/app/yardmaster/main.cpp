// yardmaster: the game in a window.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "IconScene.h"
#include "levelfile/LevelParser.h"
#include "platform/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/GlesRenderer.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlPaths.h"
#include "platform/services/FileAnalyticsSink.h"
#include "platform/services/Log.h"
#include "platform/storage/FileKeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/text/NumberText.h"
#include "platform/text/SizeText.h"
#include "platform/text/TextFile.h"
#include "profile/Settings.h"
#include "profile/User.h"
#include "runner/Script.h"
#include "runner/ScriptPlayer.h"
#include "yard/GameSetup.h"
#include "yard/LevelCatalog.h"

#ifdef __EMSCRIPTEN__
#include "platform/sdl/BrowserPage.h"
#include "runner/StatusPublisher.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: yardmaster [--level N|FILE] [--script FILE] [--size WxH] [--frames N] [--dt SECONDS]\n"
    "                  [--screenshot FILE] [--quit-after-script] [--fps] [--no-shadows] [--icon] [--help]\n"
    "  --level N            play level N without touching the saved profile\n"
    "  --level FILE         play the level file FILE (as level 1) without touching the saved profile\n"
    "  --script FILE        play a yardmaster-sim script of actions in the window\n"
    "  --size WxH           window size in screen points (default 450x1000)\n"
    "  --frames N           quit after N frames\n"
    "  --dt SECONDS         step every frame by SECONDS of game time instead of the clock's (the same\n"
    "                       frames then show the same moments, for screenshots)\n"
    "  --screenshot FILE    write the last frame shown to FILE as a PNG\n"
    "  --quit-after-script  quit on the frame the script has played to its end (with --screenshot,\n"
    "                       that frame is the picture)\n"
    "  --fps                show the frames per second\n"
    "  --no-shadows         draw without shadows (for a slow GPU)\n"
    "  --icon               draw the app's icon instead of the game (with --size and --screenshot)\n"
    "  --help               show this help and quit\n"
    "Close the window to quit; Escape closes the top screen.\n";

struct Options {
    int width = 450;
    int height = 1000;
    int64_t frames = 0;  // 0: until the window closes
    std::string screenshot;
    std::string script;
    int64_t level = 0;      // 0: the saved profile's level
    std::string levelFile;  // a level file played as level 1
    float dt = 0.0f;        // 0: the clock's
    bool fps = false;
    bool shadows = true;
    bool quitAfterScript = false;
    bool icon = false;
    bool help = false;
};

// False with a one-line reason when the command line is not understood.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--fps") {
            options.fps = true;
            continue;
        }
        if (arg == "--no-shadows") {
            options.shadows = false;
            continue;
        }
        if (arg == "--quit-after-script") {
            options.quitAfterScript = true;
            continue;
        }
        if (arg == "--icon") {
            options.icon = true;
            continue;
        }
        if (arg != "--size" && arg != "--frames" && arg != "--screenshot" && arg != "--level" &&
            arg != "--script" && arg != "--dt") {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option '" + std::string(arg) + "' needs a value";
            return false;
        }
        const std::string_view value = argv[++i];
        if (arg == "--size" && !ym::SizeText::Parse(value, options.width, options.height)) {
            error = "bad --size '" + std::string(value) + "' (expected WxH, such as 450x1000)";
            return false;
        }
        if (arg == "--frames" && !ym::NumberText::ParseWhole(value, int64_t{1}, INT64_MAX, options.frames)) {
            error = "bad --frames '" + std::string(value) + "' (expected a whole number above 0)";
            return false;
        }
        if (arg == "--level" &&
            !ym::NumberText::ParseWhole(value, int64_t{1}, int64_t{100000}, options.level)) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(std::string(value), ec)) {
                error = "bad --level '" + std::string(value) +
                        "' (expected a level number from 1 or a level file)";
                return false;
            }
            options.levelFile = value;
            options.level = 1;
        }
        if (arg == "--dt") {
            double seconds = 0.0;
            if (!ym::NumberText::ParseDecimal(value, seconds) || !(seconds > 0.0) || seconds > 0.1) {
                error = "bad --dt '" + std::string(value) + "' (expected seconds above 0, at most 0.1)";
                return false;
            }
            options.dt = static_cast<float>(seconds);
        }
        if (arg == "--script") {
            if (value.empty()) {
                error = "--script needs a file name";
                return false;
            }
            options.script = value;
        }
        if (arg == "--screenshot") {
            if (value.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshot = value;
        }
    }
    return true;
}

// The store that holds the profile: a file in the player's data folder, or, with --level, a copy
// in memory, so that playing a chosen level leaves the saved profile as it was.
std::unique_ptr<ym::KeyValueStore> MakeStore(const Options& options) {
    const std::filesystem::path folder = ym::SdlPaths::UserDataFolder();
    std::unique_ptr<ym::KeyValueStore> saved;
    if (!folder.empty()) {
#ifdef __EMSCRIPTEN__
        // The page's files live in memory: this store keeps them in the browser's storage too.
        saved = ym::BrowserPage::PersistentStore(folder / "profile.json");
#else
        saved = std::make_unique<ym::FileKeyValueStore>(folder / "profile.json");
#endif
    } else {
        ym::Log::Warning("no folder for the player's data: progress is kept for this run only");
        saved = std::make_unique<ym::MemoryKeyValueStore>();
    }
    if (options.level <= 0) return saved;
    auto copy = std::make_unique<ym::MemoryKeyValueStore>();
    for (const char* key : {ym::User::kKey, ym::Settings::kKey})
        if (saved->HasKey(key)) copy->SetString(key, saved->GetString(key));
    return copy;
}

// Draws the frames, and ends the run on the frame the script has played to its end (the host keeps
// that frame for the screenshot).
class ScriptEndWatch : public ym::FrameRenderer {
public:
    ScriptEndWatch(ym::GlesRenderer& renderer, ym::SdlHost& host) : m_Renderer(renderer), m_Host(host) {}
    void Render() override {
        m_Renderer.Render();
        const ym::ScriptPlayer* player = m_Player.get();
        if (!player || !player->finished() || m_Host.quitRequested()) return;
        m_Host.RequestQuit();
    }
    ym::Ref<ym::ScriptPlayer> m_Player;

private:
    ym::GlesRenderer& m_Renderer;
    ym::SdlHost& m_Host;
};

// What a run of the game holds, made in this order and undone in the reverse: the host closes
// before the engine goes, and the renderer frees its GL objects while the host's context exists.
struct Session {
    ym::Engine engine;
    ym::SdlHost host;
    ym::GlesRenderer renderer;
    ScriptEndWatch watch{renderer, host};
};

// The game starts in its start-up scene, whose Main loads the profile's level.
ym::ScriptPlayer* StartGame(ym::Engine& engine, const Options& options, const ym::Script* script) {
    engine.SetStore(MakeStore(options));
    // The level events go to a JSON-lines file beside the profile.
    const std::filesystem::path folder = ym::SdlPaths::UserDataFolder();
    if (!folder.empty())
        engine.SetAnalytics(std::make_unique<ym::FileAnalyticsSink>(folder / "analytics.jsonl"));
    ym::GameSetup::Install(engine);
    if (!options.levelFile.empty())
        ym::LevelCatalog::RegisterFile(engine.scenes(), "Level_1", options.levelFile);
    if (options.level > 0) ym::User::data().level = static_cast<int32_t>(options.level);
#ifdef __EMSCRIPTEN__
    // The page shows what the game shows; its tests wait on it and aim their taps by it.
    ym::SceneObject::Create("Page status")->AddComponent<ym::StatusPublisher>()->m_Publish =
        &ym::BrowserPage::SetStatus;
#endif
    ym::ScriptPlayer* player = nullptr;
    if (script) {
        player = ym::SceneObject::Create("Script")->AddComponent<ym::ScriptPlayer>();
        player->m_Script = *script;
    }
    engine.scenes().LoadSceneAsync(ym::GameSetup::kStartupScene, ym::LoadSceneMode::Single);
    return player;
}

int Run(const Options& options) {
    std::optional<ym::Script> script;
    if (!options.script.empty()) {
        const ym::TextFile file = ym::TextFile::Read(options.script);
        if (!file.ok()) {
            std::fprintf(stderr, "yardmaster: %s: %s\n", options.script.c_str(), file.Reason().c_str());
            return 2;
        }
        std::string error;
        script = ym::ParseScript(file.text, options.script, error);
        if (!script) {
            std::fprintf(stderr, "yardmaster: %s\n", error.c_str());
            return 2;
        }
    }
    if (!options.levelFile.empty()) {
        // A bad file is said at once, rather than by the game's load error screen.
        std::string error;
        if (!ym::LevelParser::ParseFile(options.levelFile, error)) {
            std::fprintf(stderr, "yardmaster: %s\n", error.c_str());
            return 2;
        }
    }
    auto session = std::make_unique<Session>();
    ym::Engine& engine = session->engine;
    ym::SdlHost& host = session->host;
    ym::GlesRenderer& renderer = session->renderer;
    ScriptEndWatch& watch = session->watch;
    ym::SdlHost::Options window;
    window.width = options.width;
    window.height = options.height;
    switch (host.Open(window)) {
        case ym::SdlHost::OpenResult::Ok:
            break;
        case ym::SdlHost::OpenResult::NoDisplay:
            std::fprintf(
                stderr,
                "yardmaster: no display to open a window on (%s); run it under a virtual display with "
                "'xvfb-run -a yardmaster ...', or with none as 'SDL_VIDEODRIVER=offscreen yardmaster ...'\n",
                host.error().c_str());
            return 1;
        case ym::SdlHost::OpenResult::Failed:
            std::fprintf(stderr, "yardmaster: %s\n", host.error().c_str());
            return 1;
    }

    ym::GlesRenderer::Options rendering;
    if (!options.shadows) rendering.shadowMapSize = 0;
    if (!renderer.Initialise(rendering)) return 1;  // the renderer has logged why
    // A phone may hand the game a new GL context: the renderer's objects are made again in it.
    // The new context gets the same options (a game started without shadows stays without them).
    host.setContextResetHandler([&renderer, &host, rendering] {
        renderer.Shutdown();
        if (renderer.Initialise(rendering)) return;
        ym::Log::Error("yardmaster: the renderer cannot start again in the new GL context");
        host.RequestQuit();
    });
    if (options.quitAfterScript) {
        engine.SetRenderer(&watch);
    } else {
        engine.SetRenderer(&renderer);
    }
    host.Attach(engine);
    host.setCaptureFrames(!options.screenshot.empty());
    host.setFixedTimeStep(options.dt);
    renderer.setShowFps(options.fps);
    // White stands out round a railcar of any colour, yellow ones too.
    renderer.setOutlineColor({1.0f, 1.0f, 1.0f, 1.0f});
    if (options.icon) {
        ym::IconScene::Build();
    } else {
        watch.m_Player = StartGame(engine, options, script ? &*script : nullptr);
    }

    host.Run(options.frames);
    if (ym::SdlHost::kPageRunsFrames) {
        // The page runs the frames from here on, for as long as it is open: the session stays.
        session.release();
        return 0;
    }

    engine.SetRenderer(nullptr);
    host.setContextResetHandler(nullptr);
    if (!options.screenshot.empty() && !host.lastFrame().WritePng(options.screenshot)) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "yardmaster: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "yardmaster: stopped by an unexpected error: %s\n", e.what());
        return 1;
    }
}
