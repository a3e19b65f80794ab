/*
 * Checks that soak cases survive a round trip through text, that malformed text is refused with an
 * exact one-line error, and that a run's script replays to the same end. Cases start from one
 * shared helper, get a script by hand or from Explore, and go to Replay, whose flag decides
 * whether an action with nothing to tap is skipped or ends the run. The last test replays the
 * cases kept on disk, found relative to the working directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/text/TextFile.h"
#include "runner/SoakCase.h"
#include "runner/SoakRun.h"

namespace ym {
namespace {

namespace fs = std::filesystem;
using Kind = SoakRun::Outcome::Kind;

// The level goes into both the case and its profile so the two agree. Equal arguments give equal
// starts, which the explore and replay comparison relies on.
SoakCase Start(int level, uint64_t seed) {
    SoakCase start;
    start.level = level;
    start.seed = seed;
    start.profile.level = level;
    start.profile.money = 100000;
    start.profile.undo = start.profile.rail = start.profile.swap = start.profile.unlock = 3;
    return start;
}

TEST(SoakCaseTest, ACaseReadsBackAsWritten) {
    SoakCase c = Start(6, 901696);
    c.found = "crash: AddressSanitizer: stack-overflow \"quoted\"";
    // A field Start leaves alone, so the profile comparison covers more than the helper's values.
    c.profile.gift_progress = 4;
    c.script = {{ScriptAction::Kind::Tap, "B", 0.0},
                {ScriptAction::Kind::Wait, "", 1.702},
                {ScriptAction::Kind::Booster, "rail", 0.0},
                {ScriptAction::Kind::Tap, "piece1", 0.0}};
    std::string error;
    const auto read = SoakCase::Parse(c.ToText(), "case.json", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->level, 6);
    EXPECT_EQ(read->seed, 901696u);
    EXPECT_EQ(read->profile, c.profile);
    EXPECT_EQ(read->found, c.found);
    // Scripts are compared through their JSON text, so a difference that ScriptToJson does not
    // write would go unnoticed here.
    EXPECT_EQ(ScriptToJson(read->script), ScriptToJson(c.script));
}

TEST(SoakCaseTest, AFileThatIsNoCaseSaysWhyInOneLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"[]", "c.json: not a JSON object"},
        {R"({"level": 1, "seed": 1, "profile": {}, "script": [], "note": 1})",
         "c.json: unknown key \"note\""},
        // Echoed as every reader echoes what it is given.
        {R"({"no\bte\u007f": 1})", R"(c.json: unknown key "no\u0008te\u007f")"},
        {R"({"level": 0, "seed": 1, "profile": {}, "script": []})",
         "c.json: level expects a level number from 1 to 999"},
        {R"({"level": 1, "seed": -1, "profile": {}, "script": []})", "c.json: seed expects a whole number"},
        {R"({"level": 1, "seed": 1, "profile": {"money": 1.5}, "script": []})",
         "c.json: profile expects a profile record"},
        {R"({"level": 1, "seed": 1, "profile": {}})", "c.json: script is missing"},
        {R"({"level": 1, "seed": 1, "profile": {}, "script": [{"jump": true}]})",
         "c.json: script: action 0: unknown action \"jump\""},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy the comparison.
        std::string error;
        EXPECT_FALSE(SoakCase::Parse(c.text, "c.json", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(SoakRunTest, AnExploredRunReplaysToTheSameEnd) {
    // A failing run is kept as the actions it played: replayed, they must do exactly what it did.
    struct Case {
        int level;
        uint64_t seed;
    };
    for (const Case c : {Case{2, 3}, Case{11, 7}, Case{27, 5}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", seed " + std::to_string(c.seed));
        std::mt19937_64 random(c.seed);
        Script played;
        // The picker maps a draw to 0 through n - 1: with n = 4, a draw of 10 picks 2. It needs n
        // above zero.
        const SoakRun::Outcome explored = SoakRun::Explore(
            Start(c.level, c.seed), 40, [&](int n) { return static_cast<int>(random() % n); }, played);
        ASSERT_NE(explored.kind, Kind::Unplayable) << explored.detail;
        EXPECT_EQ(played.size(), explored.actions);
        // Built anew from the same level and seed, because the replay must begin where the
        // exploration began, not where it ended.
        SoakCase kept = Start(c.level, c.seed);
        kept.script = played;
        const SoakRun::Outcome replayed = SoakRun::Replay(kept, false);
        EXPECT_EQ(replayed.kind, explored.kind) << replayed.detail;
        EXPECT_EQ(replayed.detail, explored.detail);
        EXPECT_EQ(replayed.actions, explored.actions);
        EXPECT_EQ(replayed.frame, explored.frame);
        EXPECT_EQ(replayed.profile, explored.profile);
    }
}

TEST(SoakRunTest, AStrictReplayStopsAtAnActionWithNothingToTap) {
    SoakCase c = Start(1, 1);
    c.script = {{ScriptAction::Kind::Tap, "piece1", 0.0}, {ScriptAction::Kind::Tap, "A", 0.0}};
    const SoakRun::Outcome strict = SoakRun::Replay(c, false);
    EXPECT_EQ(strict.kind, Kind::Unplayable);
    EXPECT_EQ(strict.actions, 0u);
    // Most candidates fail so while a run is shrunk: that is the script's fault, not the game's.
    EXPECT_FALSE(SoakRun::Fails(SoakRun::KindName(strict.kind)));
    const SoakRun::Outcome lenient = SoakRun::Replay(c, true);
    EXPECT_EQ(lenient.kind, Kind::Passed) << lenient.detail;
    EXPECT_EQ(lenient.actions, 1u);
}

TEST(SoakRunTest, ARunWhoseLevelDoesNotLoadFailsWithAOneLineReason) {
    // A kept case outlives its level when the levels are renumbered; passing it would hide that.
    for (const bool skipUntappable : {true, false}) {
        SCOPED_TRACE(skipUntappable ? "lenient" : "strict");
        // 404 is within the 1 to 999 that Parse accepts, so such a case can be read and fails only
        // when its level is loaded.
        SoakCase gone = Start(404, 1);
        gone.script = {{ScriptAction::Kind::Tap, "A", 0.0}};
        const SoakRun::Outcome outcome = SoakRun::Replay(gone, skipUntappable);
        EXPECT_TRUE(SoakRun::Fails(SoakRun::KindName(outcome.kind))) << SoakRun::KindName(outcome.kind);
        EXPECT_EQ(outcome.detail, "404: no such level file or level name");
        EXPECT_EQ(outcome.actions, 0u);
    }
}

// The runs the soak found failing, shrunk and kept: each must now play through without a fault.
TEST(SoakRunTest, EveryKeptCasePlaysThrough) {
    // The iterator throws if this folder does not exist.
    const fs::path folder = "tests/soak/cases";
    // Without this count an empty folder would pass, since the loop would check nothing.
    int found = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        ++found;
        SCOPED_TRACE(entry.path().string());
        const TextFile text = TextFile::Read(entry.path());
        // An unreadable or unparsable file ends the whole test here, while a failed replay below
        // still lets the remaining cases run.
        ASSERT_TRUE(text.ok()) << text.Reason();
        std::string error;
        const auto kept = SoakCase::Parse(text.text, entry.path().string(), error);
        ASSERT_TRUE(kept) << error;
        const SoakRun::Outcome outcome = SoakRun::Replay(*kept, true);
        EXPECT_EQ(outcome.kind, Kind::Passed) << SoakRun::KindName(outcome.kind) << ": " << outcome.detail;
    }
    EXPECT_GT(found, 0) << "no case in " << folder;
}

}  // namespace
}  // namespace ym
