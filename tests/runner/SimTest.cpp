/*
 * Runs the simulator as a separate process and judges it only by its exit code, its two output
 * streams and the files it leaves. A test writes its script, and where needed a level or a
 * profile, to temporary files, passes their paths to RunSim and parses stdout as the JSON report.
 * The failing runs must exit with 2, print no report and put one line on stderr; the others must
 * exit with 0. State passes from one run to another only through a profile file, which the restart
 * test uses on purpose.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/text/TextFile.h"
#include "support/TempFiles.h"

namespace ym {
namespace {

namespace fs = std::filesystem;

// The exit code stays -1 unless the process ended by exiting, and no test expects that value.
struct SimRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Wraps text in single quotes for the shell, where only a single quote itself needs care: the
// quoting is closed, an escaped quote added and the quoting opened again, so it's becomes
// 'it'\''s'. Empty text becomes '', which still reaches the program as an argument; the empty seed
// and frame time cases depend on that.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Read(const fs::path& file) {
    return TextFile::Read(file).text;
}

fs::path Temp(const std::string& name) {
    return test::TempPath("sim-" + name);
}

// Writes the bytes unchanged. The stream is a temporary that closes at the end of its statement,
// so the file is complete before its path is handed to the simulator.
fs::path WriteTemp(const std::string& name, const std::string& text) {
    const fs::path file = Temp(name);
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Runs yardmaster-sim with `args`, stdout and stderr kept apart.
SimRun RunSim(const std::vector<std::string>& args) {
    const fs::path out = Temp("stdout"), err = Temp("stderr");
    std::string command = Quote(YM_SIM_EXE);
    // Each argument is quoted by itself, so " 1" arrives as one argument with its space.
    for (const std::string& a : args) command.append(" ").append(Quote(a));
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(command.c_str());
    SimRun run;
    // std::system returns a wait status, not the exit code, so the macros have to unpack it.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Read(out);
    run.err = Read(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

// Boils the analytics down to one string per event, in the report's order: event name, level, then
// attempt. "level_complete 1/2" is level 1 won at the second attempt.
std::vector<std::string> Events(const nlohmann::json& report) {
    std::vector<std::string> out;
    for (const auto& e : report["analytics"])
        out.push_back(e["event"].get<std::string>() + " " + std::to_string(e["level"].get<int>()) + "/" +
                      std::to_string(e["attempt"].get<int>()));
    return out;
}

// The name becomes the end of the gtest name, so it must be unique and hold no spaces or
// punctuation.
struct ArgumentError {
    const char* name;
    std::vector<std::string> args;  // "@script", "@badScript" and "@missing" stand for files
    const char* message;            // a part of the one line on stderr
};

class SimArgumentTest : public testing::TestWithParam<ArgumentError> {};

// The placeholders are swapped for real paths here because the parameters are built when the tests
// are registered, before the files exist. An argument is replaced only when the whole of it is a
// placeholder.
TEST_P(SimArgumentTest, ExitsWithTwoAndOneLineOnStderr) {
    const fs::path script = WriteTemp("ok.json", R"([{"waitIdle": true}])");
    const fs::path badScript = WriteTemp("bad.json", R"([{"tap": "A"}, {"jump": true}])");
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args) {
        if (a == "@script") a = script.string();
        if (a == "@badScript") a = badScript.string();
        // No test writes this file, so the path leads to nothing.
        if (a == "@missing") a = Temp("missing.json").string();
    }
    const SimRun run = RunSim(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "") << "no report";
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // rfind with position 0 can match only at the very start, which makes it a "begins with"
    // check.
    EXPECT_EQ(run.err.rfind("yardmaster-sim: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    fs::remove(script);
    fs::remove(badScript);
}

// Apart from the cases about missing or clashing options, each command line is complete but for
// one bad value, so the expected text can only come from that value. /dev/zero never ends, so the
// script reader has to stop at a size limit. A frame time of 1e-7 would need ten million frames
// for a wait of one second. 18446744073709551616 is 2^64, one more than 64 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimArgumentTest,
    testing::Values(
        ArgumentError{"UnknownOption", {"--bogus", "--level", "1", "--script", "@script"}, "--bogus"},
        ArgumentError{"MissingScript", {"--level", "1"}, "--script"},
        ArgumentError{"MissingValue", {"--script", "@script", "--level"}, "--level"},
        ArgumentError{"LevelAndStart", {"--level", "1", "--start", "--script", "@script"}, "--start"},
        ArgumentError{"NeitherLevelNorStart", {"--script", "@script"}, "--level"},
        ArgumentError{"BadAction", {"--level", "1", "--script", "@badScript"}, "unknown action \"jump\""},
        ArgumentError{"UnreadableScript", {"--level", "1", "--script", "@missing"}, "cannot be read"},
        ArgumentError{"ScriptWithoutEnd", {"--level", "1", "--script", "/dev/zero"}, "/dev/zero: too large"},
        ArgumentError{"BadFrameTime", {"--level", "1", "--script", "@script", "--dt", "0.5"}, "--dt"},
        ArgumentError{"FrameTimeTooSmallForTheWaitsToEnd",
                      {"--level", "1", "--script", "@script", "--dt", "1e-7"},
                      "--dt"},
        ArgumentError{"BadSeed", {"--level", "1", "--script", "@script", "--seed", "x"}, "--seed"},
        ArgumentError{"SeedAndMore", {"--level", "1", "--script", "@script", "--seed", "1x"}, "--seed"},
        // strtoull would read these as 0, 2^64 - 1, 1, 1 and 2^64 - 1.
        ArgumentError{"EmptySeed", {"--level", "1", "--script", "@script", "--seed", ""}, "--seed"},
        ArgumentError{"NegativeSeed", {"--level", "1", "--script", "@script", "--seed", "-1"}, "--seed"},
        ArgumentError{"SeedWithAPlus", {"--level", "1", "--script", "@script", "--seed", "+1"}, "--seed"},
        ArgumentError{"SeedAfterASpace", {"--level", "1", "--script", "@script", "--seed", " 1"}, "--seed"},
        ArgumentError{"SeedTooLarge",
                      {"--level", "1", "--script", "@script", "--seed", "18446744073709551616"},
                      "--seed"},
        ArgumentError{"EmptyFrameTime", {"--level", "1", "--script", "@script", "--dt", ""}, "--dt"},
        // strtof would read these as 0.01, 0.01 and 1/64.
        ArgumentError{"FrameTimeWithAPlus", {"--level", "1", "--script", "@script", "--dt", "+0.01"}, "--dt"},
        ArgumentError{
            "FrameTimeAfterASpace", {"--level", "1", "--script", "@script", "--dt", " 0.01"}, "--dt"},
        ArgumentError{"FrameTimeInHex", {"--level", "1", "--script", "@script", "--dt", "0x1p-6"}, "--dt"},
        ArgumentError{"BadSize", {"--level", "1", "--script", "@script", "--size", "390x0"}, "--size"},
        ArgumentError{
            "SizeWithoutHeight", {"--level", "1", "--script", "@script", "--size", "390"}, "--size"},
        ArgumentError{"NoSuchLevel", {"--level", "Level_404", "--script", "@script"}, "Level_404"}),
    [](const testing::TestParamInfo<ArgumentError>& p) { return std::string(p.param.name); });

// The tap on A is valid and runs first, yet stdout must stay empty: a run that fails midway gives
// no partial report.
TEST(SimTest, AScriptThatCannotBeCarriedOutExitsWithTwoAndSaysWhy) {
    const fs::path script = WriteTemp("tap-z.json", R"([{"tap": "A"}, {"tap": "Z"}])");
    const SimRun run = RunSim({"--level", "Level_3", "--script", script.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "yardmaster-sim: no siding \"Z\" in the level\n");
    fs::remove(script);
}

TEST(SimTest, PlaysALevelToItsWinAndReportsWhatHappened) {
    // Level 7's solution; the yard settles after each move but the last, which ends the level.
    std::vector<std::string> actions;
    for (const char* move : {"AD", "BA", "CB", "CD", "AC", "BA", "BD"}) {
        // Placed before each move except the first, so none follows the last one. Seven moves give
        // fourteen taps and six of these waits.
        if (!actions.empty()) actions.push_back(R"({"waitIdle": true})");
        // The two letters of a move are two taps: "AD" picks up at A and puts down at D.
        for (int i = 0; i < 2; ++i) actions.push_back(std::string(R"({"tap": ")") + move[i] + "\"}");
    }
    // The last train leaves and the level is won; the next level would load two seconds later.
    actions.push_back(R"({"wait": 3})");
    std::string text = "[";
    // The text holds only "[" before the first action, so its size is above 1, and a comma is due,
    // from the second action on.
    for (const std::string& a : actions) text += (text.size() > 1 ? ", " : "") + a;
    text += "]";
    const fs::path script = WriteTemp("level7.json", text);
    const SimRun run = RunSim({"--level", "7", "--script", script.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // With false as the last argument, bad JSON gives a discarded value instead of an exception,
    // so the check below fails and shows the output.
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.out;
    EXPECT_EQ(report["scene"], "Level_7");
    EXPECT_EQ(report["game"], "Win");
    EXPECT_TRUE(report["selection"].empty());
    for (const auto& branch : report["branches"]) {
        EXPECT_TRUE(branch["railcars"].empty()) << branch["id"];
        for (const auto& rail : branch["rails"]) EXPECT_EQ(rail, "EMPTY") << branch["id"];
    }
    // Three trains left.
    int departures = 0;
    // A departure is counted by its animation clip: a "clip" event on an object whose name begins
    // with "Locomotive ".
    for (const auto& e : report["events"])
        if (e["type"] == "clip" && e["object"].get<std::string>().rfind("Locomotive ", 0) == 0) ++departures;
    EXPECT_EQ(departures, 3);
    // Played as level 7 of the game: the events name it, and the win would raise the profile to 8.
    EXPECT_EQ(Events(report), (std::vector<std::string>{"level_start 7/1", "level_complete 7/1"}));
    fs::remove(script);
}

TEST(SimTest, TheReportSaysWhenTheYardIsStuckAndNamesTheHintsMove) {
    struct Case {
        const char* level;
        const char* script;
        // Both expected values are JSON, so one column can hold a string, an object or null.
        nlohmann::json stuck;
        nlohmann::json hint;
    };
    // A braced list of pairs that each begin with a string becomes a JSON object, so {{"from",
    // "A"}, {"to", "D"}} has two keys, and nullptr becomes JSON null. Levels 26 and 30 are each
    // brought to a standstill by one move and get different "stuck" words, but the same hint to
    // press retry.
    const Case cases[] = {
        {"26",
         R"([{"tap": "B"}, {"tap": "C"}, {"waitIdle": true}, {"hint": true}])",
         "noMoves",
         {{"button", "retry"}}},
        {"30",
         R"([{"tap": "D"}, {"tap": "C"}, {"waitIdle": true}, {"hint": true}])",
         "deadEnd",
         {{"button", "retry"}}},
        // Level 7's shortest win begins with A to D.
        {"7", R"([{"hint": true}])", nullptr, {{"from", "A"}, {"to", "D"}}},
        // Before a hint is asked for, none shows.
        {"7", R"([{"waitIdle": true}])", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Level ") + c.level + " " + c.script);
        const fs::path script = WriteTemp("stuck.json", c.script);
        const SimRun run = RunSim({"--level", c.level, "--script", script.string()});
        // Removed before the checks, since a failed ASSERT leaves the test at once.
        fs::remove(script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(report.is_object()) << run.out;
        // The report has to hold both keys even when their value is null, because operator[] on a
        // const JSON object requires the key to exist.
        EXPECT_EQ(report["stuck"], c.stuck);
        EXPECT_EQ(report["hint"], c.hint);
    }
}

// Each railcar's rectangle on the screen, in points from the top left, at the screen size asked for:
// the same yard on a narrow and on a wide screen.
TEST(SimTest, TheReportSaysWhereEachRailcarShowsOnAScreenOfTheSizeAskedFor) {
    const fs::path script = WriteTemp("still.json", R"([{"wait": 0.2}])");
    // The bounds start inside out, so the first railcar replaces them all. If neither run shows a
    // railcar, both widest values stay 0 and the last comparison, 0 > 0, fails.
    struct Seen {
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f, widest = 0.0f;
    };
    // Plays the still script at one screen size and returns the box around all the railcars, with
    // the width of the widest. The exit code is checked with EXPECT because ASSERT cannot be used
    // where a value is returned.
    auto run = [&](const std::string& size) {
        const SimRun sim = RunSim({"--level", "49", "--script", script.string(), "--size", size});
        EXPECT_EQ(sim.exitCode, 0) << sim.err;
        Seen seen;
        const nlohmann::json report = nlohmann::json::parse(sim.out, nullptr, false);
        for (const auto& branch : report["branches"])
            for (const auto& car : branch["railcars"]) {
                const auto& r = car["screen"];
                seen.left = std::min(seen.left, r["x"].get<float>());
                seen.top = std::min(seen.top, r["y"].get<float>());
                seen.right = std::max(seen.right, r["x"].get<float>() + r["width"].get<float>());
                seen.bottom = std::max(seen.bottom, r["y"].get<float>() + r["height"].get<float>());
                seen.widest = std::max(seen.widest, r["width"].get<float>());
            }
        return seen;
    };
    const Seen narrow = run("390x844"), wide = run("1536x2048");
    EXPECT_GT(narrow.left, 0.0f);
    EXPECT_LT(narrow.right, 390.0f);
    // Below the HUD at the top, above the booster bar at the bottom.
    EXPECT_GT(narrow.top, 844.0f * 0.15f);
    // With the line above, this keeps the railcars between about 127 and 743 of the 844 points.
    EXPECT_LT(narrow.bottom, 844.0f * 0.88f);
    EXPECT_LT(wide.right, 1536.0f);
    EXPECT_LT(wide.bottom, 2048.0f * 0.88f);
    // The wide screen has 3.9 times the width but only 2.4 times the height, so railcars that grew
    // just with the height would fall short of 2.5.
    EXPECT_GT(wide.widest, narrow.widest * 2.5f);
    fs::remove(script);
}

struct BadLevel {
    const char* name;
    const char* text;
    const char* error;  // how the one line on stderr begins
};

class SimBadLevelTest : public testing::TestWithParam<BadLevel> {};

// The line must give the level's file name without its directory, then the field where there is
// one, then the reason.
TEST_P(SimBadLevelTest, ExitsWithTwoAndOneLineNamingTheFileTheFieldAndTheReason) {
    const fs::path level = WriteTemp(std::string(GetParam().name) + ".json", GetParam().text);
    const fs::path script = WriteTemp("bad-level-script.json", R"([{"tap": "A"}, {"waitIdle": true}])");
    const SimRun run = RunSim({"--level", level.string(), "--script", script.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "") << "no report";
    const std::string expected = "yardmaster-sim: " + level.filename().string() + ": " + GetParam().error;
    EXPECT_EQ(run.err.rfind(expected, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    fs::remove(level);
    fs::remove(script);
}

// "mauve" stands second, after a valid "red", so the index must be 1. That case's text ends in a
// newline and so fixes the whole line; "not valid JSON" has no newline and leaves room for the
// parser's details.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimBadLevelTest,
    testing::Values(BadLevel{"UnknownColour",
                             R"({"sidings": [{"id": "A", "rails": 2, "railcars": ["red", "mauve"]}]})",
                             "sidings[0].railcars[1]: unknown colour \"mauve\"\n"},
                    BadLevel{"NotJson", "{\"sidings\": ", "not valid JSON"}),
    [](const testing::TestParamInfo<BadLevel>& p) { return std::string(p.param.name); });

// The byte 0xff never occurs in UTF-8, and nlohmann's dump throws on such text by default, so a
// name taken from this file cannot go into the report unchanged.
TEST(SimTest, ALevelFileWhoseNameIsNotUtf8StillGivesAReadableReport) {
    const fs::path level = fs::path(YM_RESOURCE_DIR) / "levels" / "Level_1.json";
    const fs::path copy = Temp("odd\xff.json");
    // Without the option, a copy left by an interrupted run would make copy_file throw.
    fs::copy_file(level, copy, fs::copy_options::overwrite_existing);
    const fs::path script = WriteTemp("odd-script.json", R"([{"wait": 0.1}])");
    const SimRun run = RunSim({"--level", copy.string(), "--script", script.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(nlohmann::json::parse(run.out, nullptr, false).is_object()) << run.out;
    fs::remove(copy);
    fs::remove(script);
}

TEST(SimTest, AProfileFileCarriesTheLevelOverARestartAndTheAttemptStartsAgain) {
    const fs::path profile = Temp("profile.json");
    // The first run must find no profile, so that it begins at level 1.
    fs::remove(profile);
    // Level 1, with a retry first: its win is at attempt 2.
    const fs::path win = WriteTemp("win.json", R"([{"retry": true}, {"waitIdle": true},
        {"tap": "A"}, {"tap": "B"}, {"waitIdle": true}, {"tap": "A"}, {"tap": "C"}, {"wait": 3}, {"waitIdle": true}])");
    SimRun run = RunSim({"--start", "--profile", profile.string(), "--script", win.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    // The retry abandons attempt 1 and starts attempt 2. After the win the wait is long enough for
    // level 2 to load, and its attempts count from 1 again.
    EXPECT_EQ(Events(report),
              (std::vector<std::string>{"level_start 1/1", "level_abandoned 1/1", "level_start 1/2",
                                        "level_complete 1/2", "level_start 2/1"}));
    const nlohmann::json saved = nlohmann::json::parse(Read(profile), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    // The value under "USER" is itself JSON stored as a string, hence the second parse. If the key
    // is missing, the default "{}" leads to a null level, which fails the comparison.
    EXPECT_EQ(nlohmann::json::parse(saved.value("USER", "{}"))["level"], 2);

    const fs::path idle = WriteTemp("idle.json", R"([{"waitIdle": true}])");
    // A new process that shares nothing with the first but the profile file: it must open level 2
    // and log only that level's start.
    run = RunSim({"--start", "--profile", profile.string(), "--script", idle.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    report = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_EQ(report["scene"], "Level_2");
    EXPECT_EQ(Events(report), (std::vector<std::string>{"level_start 2/1"}));
    for (const fs::path& f : {profile, win, idle}) fs::remove(f);
}

// A run of the monkey soak's: the extra-rail booster grew its piece twice in two frames among swaps
// and undos, and the undo's move searched the track until the stack ran out. The wait of 1.69 s puts
// the two quick rail taps inside one physics step, given how long the moves before them take.
TEST(SimTest, BoosterPiecesLaidInQuickSuccessionLeaveTrackThatAnUndoCanDriveOver) {
    // The profile is given with two undos and three rail boosters so that the script can spend
    // them. The inner JSON is stored as a string, and dump escapes its quotes.
    const fs::path profile = WriteTemp(
        "rich.json",
        nlohmann::json{
            {"USER",
             R"({"level":1,"money":100000,"gift_progress":0,"gift_level":1,"undo":2,"rail":3,"swap":0,"unlock":1})"}}
            .dump());
    const fs::path script =
        WriteTemp("soak.json", R"([{"tap":"B"},{"waitIdle":true},{"tap":"D"},{"waitIdle":true},
        {"tap":"B"},{"waitIdle":true},{"tap":"D"},{"wait":1.69},{"booster":"swap"},{"back":true},{"tap":"C"},
        {"booster":"swap"},{"booster":"rail"},{"tap":"C"},{"tapSettings":true},{"back":true},{"waitIdle":true},
        {"tap":"D"},{"waitIdle":true},{"tap":"B"},{"tap":"D"},{"tap":"A"},{"booster":"rail"},{"booster":"rail"},
        {"booster":"undo"},{"waitIdle":true}])");
    // The seed is fixed so that the run can be repeated exactly.
    const SimRun run = RunSim(
        {"--level", "6", "--seed", "901696", "--profile", profile.string(), "--script", script.string()});
    // The main check: a process that ran out of stack would not exit with 0.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << run.out;
    // The second of the two quick rail taps found the piece still growing: one piece, one growth.
    EXPECT_EQ(report["boosters"]["rail"], 1);
    // One of the two undos was spent. The rail count above falls from 3 to 1 although the script
    // taps that booster three times, so one tap cost nothing.
    EXPECT_EQ(report["boosters"]["undo"], 1);
    for (const auto& branch : report["branches"]) {
        // One rail when the piece is laid and one more from its single growth.
        if (branch["id"] == "piece1") {
            EXPECT_EQ(branch["rails"].size(), 2u);
        }
    }
    for (const fs::path& f : {profile, script}) fs::remove(f);
}

// The outer file is valid JSON, but the text under "USER" breaks off in the middle. The run must
// not take level 7 from the readable part; it starts afresh and saves the old text under a key of
// its own.
TEST(SimTest, AnUnreadableProfileStartsAtLevelOneAndKeepsTheOldText) {
    const std::string old = "{\"level\":7,\"money\":";
    const fs::path profile = WriteTemp("unreadable.json", nlohmann::json{{"USER", old}}.dump());
    const fs::path idle = WriteTemp("idle.json", R"([{"waitIdle": true}])");
    const SimRun run = RunSim({"--start", "--profile", profile.string(), "--script", idle.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_EQ(report["scene"], "Level_1");
    EXPECT_EQ(report["profile"]["level"], 1);
    const nlohmann::json saved = nlohmann::json::parse(Read(profile), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    // Compared as a whole string, so the old text must survive unchanged; a missing key gives ""
    // and fails.
    EXPECT_EQ(saved.value("USER.unreadable", ""), old);
    for (const fs::path& f : {profile, idle}) fs::remove(f);
}

}  // namespace
}  // namespace ym
