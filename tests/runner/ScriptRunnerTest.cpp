/*
 * Drives the game in the test's own process through the fixture's runner. A test loads a level or
 * starts the game, turns JSON text into an action list with ParseScript and hands it to Run. What
 * happened is then read from Report(), or from the error string when a load, a start or a run
 * fails. The runner and its game live on between runs within a test, so a later script carries on
 * from where the one before it stopped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "runner/Script.h"
#include "support/GameFixture.h"
#include "support/TempFiles.h"
#include "yard/LevelInfo.h"

namespace ym {
namespace {

namespace fs = std::filesystem;

class ScriptRunnerTest : public test::GameTest {
protected:
    // Expects the script to parse and then to fail, and returns the reason. A parse failure is
    // recorded with EXPECT, since gtest's ASSERT macros work only in functions returning void; the
    // early return then keeps the empty result from being dereferenced.
    std::string RunError(const std::string& scriptText) {
        std::string error;
        const auto script = ParseScript(scriptText, "test", error);
        EXPECT_TRUE(script) << error;
        if (!script) return error;
        EXPECT_FALSE(runner->Run(*script, error)) << scriptText;
        return error;
    }
};

TEST_F(ScriptRunnerTest, LoadsALevelByNameNumberOrFile) {
    std::string error;
    ASSERT_TRUE(runner->LoadLevel("7", error)) << error;
    EXPECT_EQ(ActiveScene(), "Level_7");
    ASSERT_NE(runner->level(), nullptr);
    EXPECT_EQ(runner->level()->sidings.size(), 4u);
    EXPECT_TRUE(runner->IsIdle());

    ASSERT_TRUE(runner->LoadLevel("Level_1", error)) << error;
    EXPECT_EQ(ActiveScene(), "Level_1");

    const fs::path file = test::TempPath("Yard.json");
    std::ofstream(file) << test::kTwoMoveLevel;
    ASSERT_TRUE(runner->LoadLevel(file.string(), error)) << error;
    // Built from the path's own stem, so it holds whatever file name TempPath gives.
    EXPECT_EQ(ActiveScene(), "Sim_" + file.stem().string());
    EXPECT_EQ(runner->level()->sidings.size(), 3u);
    fs::remove(file);
}

TEST_F(ScriptRunnerTest, ABadLevelFailsWithOneLineNamingTheFileAndTheField) {
    std::string error;
    EXPECT_FALSE(runner->LoadLevel("Level_404", error));
    EXPECT_EQ(error, "Level_404: no such level file or level name");

    const fs::path file = test::TempPath("Bad.json");
    std::ofstream(file) << R"({"name": "Bad", "sidings": [{"id": "A", "rails": 2, "railcars": ["purpel"]}]})";
    // Emptied so that the checks below read only what this load wrote.
    error.clear();
    EXPECT_FALSE(runner->LoadLevel(file.string(), error));
    EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
    // Indexes count from 0: "purpel" is the first railcar of the first siding.
    EXPECT_NE(error.find("sidings[0].railcars[0]"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    fs::remove(file);
}

TEST_F(ScriptRunnerTest, AStartWhoseSavedLevelCannotLoadSaysWhy) {
    // The bad level is registered and the profile stored before Start, because Start picks its
    // level from the stored profile.
    RegisterLevel("Level_2",
                  R"({"name": "Bad", "sidings": [{"id": "A", "rails": 2, "railcars": ["purpel"]}]})");
    UserData profile;
    profile.level = 2;
    SetStoredProfile(profile);
    std::string error;
    EXPECT_FALSE(runner->Start(error));
    EXPECT_NE(error.find("Level_2"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown colour \"purpel\""), std::string::npos) << error;
}

// The level is cut down so that each action misses its target: no gift, no boosters, and a siding
// B without a locomotive.
TEST_F(ScriptRunnerTest, AnActionWithNothingToActOnStopsTheRunWithItsReason) {
    RegisterLevel("Level_1", R"({
      "name": "Bare",
      "gift": false,
      "boosters": false,
      "sidings": [
        {"id": "A", "rails": 2, "railcars": ["blue"]},
        {"id": "B", "rails": 2, "locomotive": false, "railcars": ["blue"]}
      ]
    })");
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(RunError(R"([{"tap": "Z"}])"), "no siding \"Z\" in the level");
    EXPECT_EQ(RunError(R"([{"tapLocomotive": "B"}])"), "siding \"B\" has no locomotive");
    EXPECT_EQ(RunError(R"([{"tapGift": true}])"), "no gift button to tap");
    EXPECT_EQ(RunError(R"([{"claimGift": true}])"), "no gift screen to tap");
    EXPECT_EQ(RunError(R"([{"booster": "rail"}])"), "no rail booster to tap");
    // The actions before the failing one have run.
    EXPECT_EQ(RunError(R"([{"tap": "A"}, {"tap": "Y"}])"), "no siding \"Y\" in the level");
    // A's one railcar is still picked up: the failure at Y did not undo the tap before it.
    EXPECT_EQ(runner->Report()["selection"].size(), 1u);
}

TEST_F(ScriptRunnerTest, TapSettingsOpensTheSettingsScreenAndTheBackKeyClosesIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    std::string error;
    const auto open = ParseScript(R"([{"tapSettings": true}, {"wait": 1.0}])", "test", error);
    // The && keeps Run from dereferencing a script that did not parse.
    ASSERT_TRUE(open && runner->Run(*open, error)) << error;
    EXPECT_EQ(runner->Report()["screens"], nlohmann::ordered_json::array({"Settings"}));
    const auto close = ParseScript(R"([{"back": true}, {"wait": 1.0}])", "test", error);
    ASSERT_TRUE(close && runner->Run(*close, error)) << error;
    EXPECT_TRUE(runner->Report()["screens"].empty());
}

TEST_F(ScriptRunnerTest, TheReportShowsSidingsSelectionHistoryAndEvents) {
    std::string error;
    ASSERT_TRUE(runner->LoadLevel("5", error)) << error;
    // B's red to C, which reveals the hidden blue behind it; then A's blue pair picked up.
    const auto script =
        ParseScript(R"([{"tap": "B"}, {"tap": "C"}, {"waitIdle": true}, {"tap": "A"}])", "test", error);
    ASSERT_TRUE(script && runner->Run(*script, error)) << error;
    const auto report = runner->Report();
    const auto& branches = report["branches"];
    // Fatal, because operator[] on a const JSON array does not check the index.
    ASSERT_EQ(branches.size(), 3u);
    EXPECT_EQ(branches[0]["id"], "A");
    EXPECT_EQ(branches[0]["rails"], nlohmann::ordered_json::parse(R"(["FILLED", "FILLED", "FILLED"])"));
    EXPECT_EQ(branches[1]["rails"], nlohmann::ordered_json::parse(R"(["FILLED", "EMPTY", "EMPTY"])"));
    EXPECT_EQ(branches[2]["rails"], nlohmann::ordered_json::parse(R"(["FILLED", "FILLED", "EMPTY"])"));
    ASSERT_EQ(branches[1]["railcars"].size(), 1u);
    EXPECT_EQ(branches[1]["railcars"][0]["color"], "blue");
    EXPECT_EQ(branches[1]["railcars"][0]["colorState"], "Shown");
    // Each entry is a siding and an index, the higher index first. A's rails all still read FILLED
    // above, so picking railcars up does not free their rails.
    EXPECT_EQ(report["selection"], nlohmann::ordered_json::parse(R"([["A", 2], ["A", 1]])"));
    // Only B to C counts as a move; picking up A's pair adds nothing.
    EXPECT_EQ(report["history"], 1);
    bool started = false;
    for (const auto& e : report["events"])
        started = started || (e["type"] == "moveStarted" && e["object"] == "Railcar B1");
    EXPECT_TRUE(started);
}

TEST_F(ScriptRunnerTest, TheReportShowsTheGameProfileAndEvents) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Play("A>B A>C"));
    // Stops as soon as the game is won, before the next level loads, so the report still describes
    // level 1.
    ASSERT_TRUE(StepUntil([] { return CurrentGame()->state == Game::State::Win; }));
    const nlohmann::ordered_json report = runner->Report();
    EXPECT_EQ(report["scene"], "Level_1");
    EXPECT_EQ(report["game"], "Win");
    EXPECT_EQ(report["attempt"], 1);
    EXPECT_EQ(report["profile"]["level"], 1) << "raised when the next level loads";
    EXPECT_EQ(report["profile"]["gift_progress"], 2);
    // The value starts as a float, so it is compared with 0.2f widened to double; the double 0.2
    // differs by about 3e-9, too much for this check.
    EXPECT_DOUBLE_EQ(report["gift"].get<double>(), 0.2f);
    ASSERT_EQ(report["analytics"].size(), 2u);
    EXPECT_EQ(report["analytics"][1]["event"], "level_complete");
    EXPECT_EQ(report["analytics"][1]["missionType"], "Level");
    EXPECT_TRUE(report["screens"].empty());
}

}  // namespace
}  // namespace ym
