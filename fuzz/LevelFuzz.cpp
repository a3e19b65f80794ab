// The level file: read, checked, built into a yard and stepped for a while, as the game loads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "levelfile/LevelParser.h"
#include "platform/Engine.h"
#include "platform/scene/AsyncOperation.h"
#include "support/FuzzCheck.h"
#include "yard/GameSetup.h"
#include "yard/LevelCatalog.h"

using ym::fuzz::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!ym::LevelParser::ParseText(text, "fuzz.json", error)) {
        FuzzCheck::OneLine(error, "the level reader's error");
        return 0;
    }
    // A level that reads is built and played for two seconds with nobody tapping.
    ym::Engine engine;
    engine.log().setEcho(false);
    ym::GameSetup::Install(engine);
    ym::LevelCatalog::RegisterText(engine.scenes(), "Level_1", text, "fuzz.json");
    const auto load = engine.scenes().LoadSceneAsync("Level_1", ym::LoadSceneMode::Single);
    for (int frame = 0; frame < 120; ++frame) engine.Step(1.0f / 60.0f);
    FuzzCheck::Require(load->isDone(), "the level's load coming to an end");
    if (load->failed()) FuzzCheck::OneLine(load->error(), "the level builder's error");
    FuzzCheck::LogIsOneLinePerEntry(engine);
    return 0;
}
