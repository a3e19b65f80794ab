// Whole levels played headless: a sample level played to the end through real taps, and the
// yardmaster-sim executable's answer to a bad level file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/Game.h"
#include "platform/core/Find.h"
#include "railcar/Railcar.h"
#include "runner/Script.h"
#include "runner/ScriptRunner.h"
#include "support/EngineFixture.h"
#include "track/Rail.h"
#include "track/RailBranch.h"
#include "yard/GameSetup.h"
#include "yard/LevelInfo.h"

namespace ym {
namespace {

class SimRunTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to follow the base set-up, which provides the engine dereferenced here.
        GameSetup::Install(*engine);
    }
    void TearDown() override {
        // The railcar selection is a static of RailBranch and would otherwise carry over into the
        // next test, so it is cleared while the engine still exists.
        RailBranch::ResetStatics();
        EngineTest::TearDown();
    }
    // A parse error is recorded as a non-fatal failure and an empty script is returned, so the
    // calling test carries on but is already marked as failed.
    Script Parse(const std::string& text) {
        std::string error;
        auto script = ParseScript(text, "script.json", error);
        EXPECT_TRUE(script) << error;
        return script ? *script : Script{};
    }
};

TEST_F(SimRunTest, LevelSevenPlayedThroughRealTapsEndsWithEveryRailcarGoneAndTheLevelWon) {
    ScriptRunner runner(*engine, {});
    std::string error;
    ASSERT_TRUE(runner.LoadLevel(std::string(YM_RESOURCE_DIR) + "/levels/Level_7.json", error)) << error;
    // Fixes the starting count, so that the empty list at the end proves nine railcars left.
    ASSERT_EQ(FindAll<Railcar>().size(), 9u);
    // Seven moves; the last one sends the last railcar, and the win follows its train's run.
    const Script moves = Parse(R"([
        {"tap": "A"}, {"tap": "D"}, {"waitIdle": true},
        {"tap": "B"}, {"tap": "A"}, {"waitIdle": true},
        {"tap": "C"}, {"tap": "B"}, {"waitIdle": true},
        {"tap": "C"}, {"tap": "D"}, {"waitIdle": true},
        {"tap": "A"}, {"tap": "C"}, {"waitIdle": true},
        {"tap": "B"}, {"tap": "A"}, {"waitIdle": true},
        {"tap": "B"}, {"tap": "D"}])");
    // Two taps make a move, source then destination, and waitIdle lets it settle before the next.
    // The last move has no wait, because the loop below watches for the win itself.
    ASSERT_TRUE(runner.Run(moves, error)) << error;
    ASSERT_EQ(RailBranch::selectedRailCars.size(), 0u);
    Game* game = FindFirst<Game>();
    ASSERT_NE(game, nullptr);
    // At most 600 steps, so a level that does not reach its win fails the next check instead of
    // hanging.
    for (int i = 0; i < 60 * 10 && game->state == Game::State::Play; ++i) Step();
    EXPECT_EQ(game->state, Game::State::Win);
    EXPECT_TRUE(FindAll<Railcar>().empty());
    LevelInfo* info = runner.level();
    ASSERT_NE(info, nullptr);
    for (const auto& [id, branch] : info->sidings) {
        EXPECT_TRUE(branch->railcars().empty()) << id;
        for (const Ref<Rail>& rail : branch->rails()) EXPECT_EQ(rail->state(), Rail::State::EMPTY) << id;
    }
    // Three trains left.
    int departures = 0;
    // rfind with position 0 matches at the start of the name alone, so clips on other objects are
    // not counted as departures.
    for (const TraceLog::Event& e : engine->trace().events())
        if (e.type == "clip" && e.object.rfind("Locomotive ", 0) == 0) ++departures;
    EXPECT_EQ(departures, 3);
}

TEST_F(SimRunTest, TheReportShowsSidingsSelectionHistoryAndEvents) {
    ScriptRunner runner(*engine, {});
    std::string error;
    ASSERT_TRUE(runner.LoadLevel(std::string(YM_RESOURCE_DIR) + "/levels/Level_5.json", error)) << error;
    // B's red to C, which reveals the hidden blue behind it; then A's blue pair picked up.
    ASSERT_TRUE(runner.Run(Parse(R"([{"tap": "B"}, {"tap": "C"}, {"waitIdle": true}, {"tap": "A"}])"), error))
        << error;
    const auto report = runner.Report();
    const auto& branches = report["branches"];
    ASSERT_EQ(branches.size(), 3u);
    EXPECT_EQ(branches[0]["id"], "A");
    // A still has three filled rails although two of its railcars are picked up: a selection does
    // not free rails, a move does.
    EXPECT_EQ(branches[0]["rails"], nlohmann::ordered_json::parse(R"(["FILLED", "FILLED", "FILLED"])"));
    EXPECT_EQ(branches[1]["rails"], nlohmann::ordered_json::parse(R"(["FILLED", "EMPTY", "EMPTY"])"));
    EXPECT_EQ(branches[2]["rails"], nlohmann::ordered_json::parse(R"(["FILLED", "FILLED", "EMPTY"])"));
    ASSERT_EQ(branches[1]["railcars"].size(), 1u);
    EXPECT_EQ(branches[1]["railcars"][0]["color"], "blue");
    EXPECT_EQ(branches[1]["railcars"][0]["colorState"], "Shown");
    // Pairs of siding id and zero-based position. With three rails filled on A, position 2 is the
    // last one and comes first.
    EXPECT_EQ(report["selection"], nlohmann::ordered_json::parse(R"([["A", 2], ["A", 1]])"));
    // The finished move from B to C counts; the pick-up on A does not.
    EXPECT_EQ(report["history"], 1);
    bool started = false;
    // Names count from zero, so "Railcar B1" is the second railcar of B, the one that left for C.
    for (const auto& e : report["events"])
        started = started || (e["type"] == "moveStarted" && e["object"] == "Railcar B1");
    EXPECT_TRUE(started);
}

struct BadScript {
    const char* name;
    const char* text;
    const char* error;
};

// Needs no engine, since a script is parsed without looking at a level.
class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, IsRefusedWithItsOwnOneLineError) {
    std::string error;
    EXPECT_FALSE(ParseScript(GetParam().text, "s.json", error).has_value());
    EXPECT_EQ(error, GetParam().error);
}

// Actions are counted from zero: in UnknownAction the first entry is good and the second is
// reported as "action 1".
INSTANTIATE_TEST_SUITE_P(
    Scripts, BadScriptTest,
    ::testing::Values(
        BadScript{"NotJson", "[{", "s.json: not valid JSON"},
        BadScript{"NotAList", R"({"tap": "A"})", "s.json: expected a list of actions"},
        BadScript{"TwoKeys", R"([{"tap": "A", "wait": 1}])",
                  "s.json: action 0: expected an object with one key"},
        BadScript{"UnknownAction", R"([{"wait": 1}, {"swipe": "A"}])",
                  "s.json: action 1: unknown action \"swipe\""},
        BadScript{"TapWithoutId", R"([{"tap": 3}])", "s.json: action 0: tap expects a siding id"},
        BadScript{"NegativeWait", R"([{"wait": -1}])",
                  "s.json: action 0: wait expects seconds from 0 to 3600"},
        BadScript{"WaitIdleFalse", R"([{"waitIdle": false}])", "s.json: action 0: waitIdle expects true"}),
    [](const ::testing::TestParamInfo<BadScript>& p) { return std::string(p.param.name); });

// LoadLevel takes a path, a level name or a bare number such as "3". An unknown siding id passes
// the parser and is refused when the script runs, because the ids are known from the loaded level.
TEST_F(SimRunTest, AnUnknownLevelOrSidingIsAnErrorNotACrash) {
    ScriptRunner runner(*engine, {});
    std::string error;
    EXPECT_FALSE(runner.LoadLevel("Level_404", error));
    EXPECT_EQ(error, "Level_404: no such level file or level name");
    ASSERT_TRUE(runner.LoadLevel("3", error)) << error;
    EXPECT_FALSE(runner.Run(Parse(R"([{"tap": "Z"}])"), error));
    EXPECT_EQ(error, "no siding \"Z\" in the level");
}

#ifdef YM_SIM_EXE
// The exit code stays at -1 for a run that did not exit normally, which differs from the 0 and 2
// the tests expect.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the executable through the shell with both output streams sent to files, then reads them
// back. The arguments are pasted in unchanged, so callers must quote their own paths.
RunResult RunSim(const std::string& arguments) {
    // The process id keeps test processes running at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ym_sim_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string command = std::string("\"") + YM_SIM_EXE + "\" " + arguments + " >\"" +
                                (dir / "out").string() + "\" 2>\"" + (dir / "err").string() + "\"";
    const int status = std::system(command.c_str());
    RunResult result;
    // std::system returns a wait status and not the exit code, so a plain comparison with 2 would
    // not work.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    result.out = read(dir / "out");
    result.err = read(dir / "err");
    // Both streams have been copied into strings by now, so the folder can go.
    std::filesystem::remove_all(dir);
    return result;
}

class SimExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefix differs from the one in RunSim, which deletes its whole folder after a run; a
        // shared folder would lose the script and level files.
        dir = std::filesystem::temp_directory_path() / ("ym_sim_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Write("script.json", R"([{"tap": "A"}, {"waitIdle": true}])");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the executable opens it.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::filesystem::path dir;
};

TEST_F(SimExecutableTest, AMalformedLevelFileExitsWithTwoAndOneLineNamingTheFileFieldAndReason) {
    const std::string level =
        Write("Broken.json", R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["red", "mauve"]}]})");
    const RunResult r =
        RunSim("--level \"" + level + "\" --script \"" + (dir / "script.json").string() + "\"");
    EXPECT_EQ(r.exitCode, 2);
    // Compared whole, line end included, so a second line on the error stream would fail. The
    // indexes count from zero: "mauve" is railcars[1].
    EXPECT_EQ(r.err, "yardmaster-sim: Broken.json: sidings[0].railcars[1]: unknown colour \"mauve\"\n");
    EXPECT_TRUE(r.out.empty());
}

TEST_F(SimExecutableTest, AFileThatIsNotJsonIsRefusedTheSameWay) {
    const std::string level = Write("NotJson.json", "{\"sidings\": ");
    const RunResult r =
        RunSim("--level \"" + level + "\" --script \"" + (dir / "script.json").string() + "\"");
    EXPECT_EQ(r.exitCode, 2);
    // The JSON library's own detail follows this prefix, so the rest of the text is left open.
    EXPECT_EQ(r.err.rfind("yardmaster-sim: NotJson.json: not valid JSON", 0), 0u) << r.err;
    // The first line break must be the last character, which makes the output exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
}

TEST_F(SimExecutableTest, AGoodLevelAndScriptPrintAReportAndExitWithZero) {
    const RunResult r = RunSim("--level \"" + std::string(YM_RESOURCE_DIR) +
                               "/levels/Level_7.json\" --script \"" + (dir / "script.json").string() + "\"");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The report is searched as text and not parsed, so the key spelling and the space after the
    // colon in the next check matter. The one-tap script does not finish the level, and the exit
    // code is still 0.
    EXPECT_NE(r.out.find("\"selection\""), std::string::npos);
    EXPECT_NE(r.out.find("\"id\": \"D\""), std::string::npos);
}
#endif

}  // namespace
}  // namespace ym
