// yardmaster-levels, run in-process through the command behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/levels/SolverCommand.h"
#include "game/LevelAnalytics.h"
#include "platform/Engine.h"
#include "platform/services/Analytics.h"
#include "runner/Script.h"
#include "runner/ScriptRunner.h"
#include "solver/SolverTestLevels.h"
#include "support/TempFiles.h"
#include "yard/GameSetup.h"

namespace ym {
namespace {

struct Output {
    // No exit code the tests expect (0, 1 or 2), so a result never filled in cannot pass for one.
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the command in this process with string streams in place of the console, so a test can
// check the exit code and tell apart what went to standard output and to standard error.
Output Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Output o;
    o.code = SolverCommand::Run(args, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

// The path of a level from the resource folder, as text. The tests pass it as an argument and also
// look for it unchanged at the start of the tool's output lines.
std::string Sample(int n) {
    return (std::filesystem::path(YM_RESOURCE_DIR) / "levels" / ("Level_" + std::to_string(n) + ".json"))
        .string();
}

// The name matters beyond the disk: error messages begin with the file's name, so "BadColour"
// shows up as "LevelsTool_BadColour.json". Writing the same name again replaces the earlier text.
std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path file = test::TempPath("LevelsTool_" + name + ".json");
    // The unnamed stream closes at the end of this statement, so the text is all on disk before a
    // caller gets the path.
    std::ofstream(file) << text;
    return file.string();
}

// A closing newline adds no empty last line, so the size is the number of lines printed; empty
// text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LevelsToolTest, HelpNamesEveryCommandAndOption) {
    const Output o = Tool({"--help"});
    EXPECT_EQ(o.code, 0);
    for (const char* word :
         {"validate", "solve", "stats", "--max-states", "--max-seconds", "--bfs", "--ignore-tutorial"})
        EXPECT_NE(o.out.find(word), std::string::npos) << word;
    EXPECT_TRUE(o.err.empty());
}

// The cases name real levels wherever a file is given, so the arguments alone are at fault.
TEST(LevelsToolTest, BadUsageExitsWithTwoAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{}, "no command"},
        {{"play", Sample(1)}, "unknown command \"play\""},
        {{"validate"}, "validate expects level files"},
        {{"solve"}, "solve expects one level file"},
        {{"solve", Sample(1), Sample(2)}, "solve expects one level file"},
        {{"stats"}, "stats expects level files"},
        {{"solve", Sample(1), "--max-states", "many"}, "--max-states expects a whole number above 0"},
        {{"solve", Sample(1), "--max-states", "-4"}, "--max-states expects a whole number above 0"},
        {{"solve", Sample(1), "--max-states", ""}, "--max-states expects a whole number above 0"},
        // strtoull would read these as 2^64 - 4, 5, 5 and 2^64 - 1.
        {{"solve", Sample(1), "--max-states", " -4"}, "--max-states expects a whole number above 0"},
        {{"solve", Sample(1), "--max-states", "+5"}, "--max-states expects a whole number above 0"},
        {{"solve", Sample(1), "--max-states", " 5"}, "--max-states expects a whole number above 0"},
        {{"solve", Sample(1), "--max-states", "99999999999999999999"},
         "--max-states expects a whole number above 0"},
        {{"solve", Sample(1), "--max-seconds", "0"}, "--max-seconds expects seconds above 0"},
        {{"solve", Sample(1), "--max-seconds", "1s"}, "--max-seconds expects seconds above 0"},
        {{"solve", Sample(1), "--max-seconds", ""}, "--max-seconds expects seconds above 0"},
        // strtod would read these as 1, 1, 16 and infinity twice.
        {{"solve", Sample(1), "--max-seconds", "+1"}, "--max-seconds expects seconds above 0"},
        {{"solve", Sample(1), "--max-seconds", " 1"}, "--max-seconds expects seconds above 0"},
        {{"solve", Sample(1), "--max-seconds", "0x10"}, "--max-seconds expects seconds above 0"},
        {{"solve", Sample(1), "--max-seconds", "inf"}, "--max-seconds expects seconds above 0"},
        {{"solve", Sample(1), "--max-seconds", "1e999"}, "--max-seconds expects seconds above 0"},
        {{"solve", Sample(1), "--max-seconds"}, "--max-seconds expects a value"},
        {{"solve", Sample(1), "--fast"}, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const Output o = Tool(c.args);
        EXPECT_EQ(o.code, 2);
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        // A refused call leaves standard output empty, so whatever reads a solution from there
        // gets no half of one.
        EXPECT_TRUE(o.out.empty());
    }
}

TEST(LevelsToolTest, ValidatePrintsOneLinePerFileAndExitsWithTwoWhenOneIsBad) {
    std::vector<std::string> files;
    for (int n = 1; n <= 7; ++n) files.push_back(Sample(n));
    Output o = Tool({"validate", files[0], files[1], files[2], files[3], files[4], files[5], files[6]});
    EXPECT_EQ(o.code, 0) << o.err;
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 7u);
    // Lines come in the order of the arguments, so index 2 is the third file. An ok line carries
    // the path as it was given, while the errors below carry the file name alone.
    EXPECT_EQ(lines[2], Sample(3) + ": ok, 3 sidings, 8 rails, 6 railcars");
    EXPECT_TRUE(o.err.empty());

    const std::string colour =
        Write("BadColour", R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["purpel"]}]})");
    // Sidings A and B both exist, so it is the place "B/A" that gets refused, not an unknown id.
    const std::string place =
        Write("BadPlace", R"({"sidings": [{"id": "A", "rails": 2}, {"id": "B", "rails": 2}],
                                                  "barriers": [{"color": "red", "at": "B/A"}]})");
    // Only a path: nothing is written there, so reading it has to fail.
    const std::string missing = test::TempPath("LevelsTool_Missing.json").string();
    // The good file stands between bad ones, which shows that a failure does not stop the files
    // after it from being checked. The three errors keep the order of the arguments too.
    o = Tool({"validate", colour, Sample(1), place, missing});
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(Lines(o.out).size(), 1u) << "the good file still gets its line";
    const std::vector<std::string> errors = Lines(o.err);
    ASSERT_EQ(errors.size(), 3u) << o.err;
    EXPECT_EQ(errors[0], "LevelsTool_BadColour.json: sidings[0].railcars[0]: unknown colour \"purpel\"");
    EXPECT_NE(errors[1].find("barriers[0].at: no such place on the track: \"B/A\""), std::string::npos)
        << errors[1];
    EXPECT_EQ(errors[2], "LevelsTool_Missing.json: cannot be read (no such file)");
}

// The solution goes to standard output and the summary to standard error, so the output can be
// parsed as a script just as it is.
TEST(LevelsToolTest, SolvePrintsAScriptTheRunnerPlaysToAWin) {
    const Output o = Tool({"solve", Sample(7)});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.err.find("solved in 7 moves"), std::string::npos) << o.err;
    std::string error;
    const auto script = ParseScript(o.out, "solution", error);
    ASSERT_TRUE(script) << error << "\n" << o.out;
    // Each of the 7 moves takes three actions, a tap on either siding and a wait for the yard to
    // come to rest: 7 x 3 = 21. Hence index 0 is a tap and index 2 a wait.
    ASSERT_EQ(script->size(), 21u);
    EXPECT_EQ((*script)[0].kind, ScriptAction::Kind::Tap);
    EXPECT_EQ((*script)[2].kind, ScriptAction::Kind::WaitIdle);

    Engine engine;
    engine.log().setEcho(false);
    GameSetup::Install(engine);
    ScriptRunner runner(engine, {});
    ASSERT_TRUE(runner.LoadLevel(Sample(7), error)) << error;
    ASSERT_TRUE(runner.Run(*script, error)) << error;
    int completed = 0, failed = 0;
    // The cast is unchecked: it holds only while this engine's analytics sink is the recording
    // one.
    for (const AnalyticsEvent& e : static_cast<RecordingAnalyticsSink&>(engine.analytics()).events()) {
        completed += e.name == LevelAnalytics::kLevelComplete;
        failed += e.name == LevelAnalytics::kLevelFail;
    }
    // A script that runs to its end has not necessarily won, so the win is read from the events:
    // one level completed, none failed.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
}

// Exit code 1 means a sound level for which no win was found, either because there is none or
// because the search hit its limit; 2 is kept for input that cannot be used.
TEST(LevelsToolTest, SolveExitsWithOneWhenThereIsNoWinOrTheBoundRunsOut) {
    Output o = Tool({"solve", Write("NoWin", test::kBarrierWithoutButton)});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("unsolvable"), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty());

    // Twenty states are too few to settle this level, so the message names the limit that ran out
    // and does not call the level unsolvable.
    o = Tool({"solve", Write("Mixed", test::kMixedOdd), "--max-states", "20"});
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("out of bound: the states limit"), std::string::npos) << o.err;

    // An empty list of sidings fails as a level before any search, hence 2 and not 1.
    o = Tool({"solve", Write("Broken", R"({"sidings": []})")});
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("sidings"), std::string::npos) << o.err;
}

// Without the tutorial, A's red goes to B and its blue to C: two moves. With C>D forced first, the
// blue waits in D, and A still needs its two sends: three.
TEST(LevelsToolTest, SolveFollowsTheTutorialUnlessToldNotTo) {
    // The tutorial's first move is a detour: three moves with it, two without.
    const std::string file = Write("Tutorial", R"({
      "sidings": [
        {"id": "A", "rails": 2, "railcars": ["blue", "red"]},
        {"id": "B", "rails": 2, "railcars": ["red"]},
        {"id": "C", "rails": 2, "railcars": ["blue"]},
        {"id": "D", "rails": 2}
      ],
      "tutorial": [{"from": "C", "to": "D"}]
    })");
    EXPECT_NE(Tool({"solve", file}).err.find("solved in 3 moves"), std::string::npos);
    EXPECT_NE(Tool({"solve", file, "--ignore-tutorial"}).err.find("solved in 2 moves"), std::string::npos);
    // The other search has to keep to the tutorial as well, and so finds the same length.
    EXPECT_NE(Tool({"solve", file, "--bfs"}).err.find("solved in 3 moves"), std::string::npos);
}

TEST(LevelsToolTest, StatsDescribesEachLevel) {
    const std::string reds = Write("ThreeReds", test::kThreeReds);
    const Output o =
        Tool({"stats", Sample(1), Sample(16), reds, Write("NoWin", test::kBarrierWithoutButton)});
    // One of the four levels cannot be won, yet the code is 0: for stats that is a result to
    // print, where solve would exit with 1.
    EXPECT_EQ(o.code, 0) << o.err;
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 4u) << o.out;
    EXPECT_EQ(
        lines[0],
        Sample(1) +
            ": sidings 3, rails 6, railcars 4, colours 2, mechanics tutorial, moves 2, states explored 2, "
            "reachable 2, dead ends 0.0%");
    EXPECT_NE(lines[1].find("mechanics barriers buttons tutorial, moves 5,"), std::string::npos) << lines[1];
    // Three reds: of the 6 states, the 3 with a lone red left are dead ends.
    EXPECT_NE(lines[2].find("sidings 3, rails 7, railcars 3, colours 1, mechanics none, moves 2,"),
              std::string::npos)
        << lines[2];
    EXPECT_NE(lines[2].find("reachable 6, dead ends 50.0%"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("moves none (unsolvable)"), std::string::npos) << lines[3];
    // With no win to be had from the start, no state reached from it can lead to one either, so
    // the share is the whole.
    EXPECT_NE(lines[3].find("dead ends 100.0%"), std::string::npos) << lines[3];

    // The limit of 30 states cuts the exploration short. A state with no known way to a win may
    // still have one further on, so the share of dead ends is given only as an upper limit.
    const Output bounded = Tool({"stats", Write("Mixed", test::kMixedOdd), "--max-states", "30"});
    EXPECT_NE(bounded.out.find("moves unknown (out of bound: states)"), std::string::npos) << bounded.out;
    EXPECT_NE(bounded.out.find("dead ends at most"), std::string::npos) << bounded.out;

    // The fault here is the rail count, 9 where 8 is the most. As with validate, the good level
    // still gets its line and the code is 2.
    const Output bad =
        Tool({"stats", Sample(2), Write("BadColour", R"({"sidings": [{"id": "A", "rails": 9}]})")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(Lines(bad.out).size(), 1u);
    EXPECT_NE(bad.err.find("sidings[0].rails: out of range (1 to 8): 9"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace ym
