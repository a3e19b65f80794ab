// yardmaster-sim: plays a level headless from a script of actions and prints a JSON report.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/storage/FileKeyValueStore.h"
#include "platform/text/NumberText.h"
#include "platform/text/SizeText.h"
#include "platform/text/TextFile.h"
#include "runner/Script.h"
#include "runner/ScriptRunner.h"
#include "yard/GameSetup.h"

namespace {

constexpr const char* kUsage =
    "usage: yardmaster-sim (--level FILE_OR_NAME | --start) --script FILE [--profile FILE] [--dt SECONDS]\n"
    "                      [--seed N] [--size WxH]\n"
    "  --level   a level file, or a level name such as Level_3 or 3\n"
    "  --start   start as the game does: the start-up scene loads the saved profile's level\n"
    "  --script  a JSON list of actions: {\"tap\": \"A\"}, {\"tapLocomotive\": \"A\"}, {\"wait\": 1.5},\n"
    "            {\"waitIdle\": true}, {\"back\": true}, {\"retry\": true}, {\"tapGift\": true},\n"
    "            {\"claimGift\": true}, {\"tapSettings\": true}, {\"booster\": \"undo\" | \"rail\" | "
    "\"swap\" | \"unlock\"},\n"
    "            {\"hint\": true} (waits until the yard is judged, then shows its hint: the report's "
    "\"hint\")\n"
    "  --profile the key-value store file that holds the profile (default: an empty store in memory)\n"
    "  --dt      seconds per frame, 0.001 to 0.1 (default 1/60)\n"
    "  --seed    seed of the random source (default 1)\n"
    "  --size    the screen in points, as the game's window (default 450x1000)\n";

// Returns the exit code as well as printing, so that main can leave with a single return
// statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "yardmaster-sim: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string levelArg, scriptArg, profileArg;
    bool start = false;
    float dt = 1.0f / 60.0f;
    uint64_t seed = 1;
    // The game window's default: taps and the railcars' screen rectangles are where a player sees them.
    int width = 450, height = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--level" && value(v)) {
            levelArg = v;
        } else if (arg == "--start") {
            start = true;
        } else if (arg == "--profile" && value(v)) {
            profileArg = v;
        } else if (arg == "--script" && value(v)) {
            scriptArg = v;
        } else if (arg == "--dt" && value(v)) {
            double seconds = 0.0;
            // Below a millisecond the waits' limits would mean hundreds of millions of frames.
            if (!ym::NumberText::ParseDecimal(v, seconds) || !(seconds >= 0.001) || seconds > 0.1)
                return Fail("--dt expects seconds from 0.001 to 0.1");
            dt = static_cast<float>(seconds);
        } else if (arg == "--seed" && value(v)) {
            if (!ym::NumberText::ParseWhole(v, uint64_t{0}, UINT64_MAX, seed))
                return Fail("--seed expects a whole number");
        } else if (arg == "--size" && value(v)) {
            if (!ym::SizeText::Parse(v, width, height)) return Fail("--size expects WxH, such as 390x844");
        } else if (arg == "--level" || arg == "--profile" || arg == "--script" || arg == "--dt" ||
                   arg == "--seed" || arg == "--size") {
            return Fail(arg + " expects a value (see --help)");
        } else {
            return Fail("bad option " + arg + " (see --help)");
        }
    }
    // Errors are one line on stderr, so that callers can show or parse them; --help has the rest.
    if (levelArg.empty() == !start || scriptArg.empty())
        return Fail("--script and one of --level or --start are required (see --help)");
    const ym::TextFile scriptFile = ym::TextFile::Read(scriptArg);
    if (!scriptFile.ok()) return Fail(scriptArg + ": " + scriptFile.Reason());
    std::string error;
    const auto script = ym::ParseScript(scriptFile.text, scriptArg, error);
    if (!script) return Fail(error);

    ym::EngineOptions options;
    options.seed = seed;
    options.screenWidth = width;
    options.screenHeight = height;
    ym::Engine engine(options);
    engine.log().setEcho(false);
    if (!profileArg.empty()) engine.SetStore(std::make_unique<ym::FileKeyValueStore>(profileArg));
    ym::GameSetup::Install(engine);
    ym::ScriptRunner runner(engine, {dt});
    if (start ? !runner.Start(error) : !runner.LoadLevel(levelArg, error)) return Fail(error);
    if (!runner.Run(*script, error)) return Fail(error);
    // A level file's name need not be UTF-8; the report stays readable JSON all the same.
    std::cout << runner.Report().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return 0;
}
