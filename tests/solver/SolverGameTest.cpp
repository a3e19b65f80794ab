// The solver against the real game: solutions and scripted or random move sequences are played
// through the headless runner (tap, tap, wait until the yard is still), and after every move the
// yard the game shows must be the one the solver's rules predict.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GameReplayFixture.h"
#include "SolverTestLevels.h"
#include "game/Game.h"
#include "levelfile/LevelParser.h"
#include "platform/core/Find.h"
#include "railcar/Railcar.h"
#include "solver/Solver.h"
#include "support/TempFiles.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

using Move = SolverRules::Move;
using Outcome = SolverRules::Outcome;

std::filesystem::path SampleLevel(int n) {
    return std::filesystem::path(YM_RESOURCE_DIR) / "levels" / ("Level_" + std::to_string(n) + ".json");
}

class SolverGameTest : public test::GameReplayTest {
protected:
    // An inline level as a file the runner can load.
    std::string WriteLevel(const std::string& name, const std::string& json) {
        const std::filesystem::path file = test::TempPath("SolverGame_" + name + ".json");
        std::ofstream(file) << json;
        return file.string();
    }

    // Reads the level and starts it in the game; the rules come from the same file.
    std::optional<SolverRules> Start(const std::string& file) {
        std::string error;
        const auto level = LevelParser::ParseFile(file, error);
        EXPECT_TRUE(level) << error;
        if (!level) return std::nullopt;
        auto rules = SolverRules::Build(*level, error);
        EXPECT_TRUE(rules) << error;
        EXPECT_TRUE(runner->LoadLevel(file, error)) << error;
        return rules;
    }

    Outcome Replay(const SolverRules& rules, const std::vector<Move>& moves, const std::string& name) {
        return ReplayFromStart(rules, moves, name);
    }
};

TEST_F(SolverGameTest, TheSampleLevelsAreSolvedAndTheSolutionsWinInTheGame) {
    // Shortest solutions worked out by hand; Level_7 has no shorter one than the breadth-first
    // search finds.
    const int shortest[] = {2, 3, 3, 5, 3, 6, 7};
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("Level_" + std::to_string(n));
        const auto rules = Start(SampleLevel(n).string());
        ASSERT_TRUE(rules);
        const Solver::Result result = Solver(*rules).Solve();
        ASSERT_EQ(result.status, Solver::Result::Status::Solved);
        EXPECT_EQ(static_cast<int>(result.moves.size()), shortest[n - 1]);
        Solver::Options bfs;
        bfs.lowerBound = false;
        EXPECT_EQ(Solver(*rules).Solve(bfs).moves.size(), result.moves.size());
        EXPECT_EQ(Replay(*rules, result.moves, "Level_" + std::to_string(n)), Outcome::Won);
    }
}

TEST_F(SolverGameTest, EachMechanicsLevelHasItsKnownShortestSolutionAndItWinsInTheGame) {
    for (const test::SolverTestLevel& level : test::kMechanicLevels) {
        SCOPED_TRACE(level.name);
        const auto rules = Start(WriteLevel(level.name, level.json));
        ASSERT_TRUE(rules);
        for (bool lowerBound : {true, false}) {
            Solver::Options options;
            options.lowerBound = lowerBound;
            const Solver::Result result = Solver(*rules).Solve(options);
            if (level.shortest < 0) {
                EXPECT_EQ(result.status, Solver::Result::Status::Unsolvable);
                continue;
            }
            ASSERT_EQ(result.status, Solver::Result::Status::Solved);
            EXPECT_EQ(static_cast<int>(result.moves.size()), level.shortest);
            if (lowerBound) {
                EXPECT_EQ(Replay(*rules, result.moves, level.name), Outcome::Won);
            }
        }
    }
}

TEST_F(SolverGameTest, TheLevelsWithEveryMechanicAreSolvedAndTheSolutionsWinInTheGame) {
    for (const test::SolverTestLevel& level : test::kMixedLevels) {
        SCOPED_TRACE(level.name);
        const auto rules = Start(WriteLevel(level.name, level.json));
        ASSERT_TRUE(rules);
        Solver::Options bfs;
        bfs.lowerBound = false;
        const Solver::Result result = Solver(*rules).Solve();
        ASSERT_EQ(result.status, Solver::Result::Status::Solved);
        EXPECT_EQ(static_cast<int>(result.moves.size()), level.shortest);
        EXPECT_EQ(Solver(*rules).Solve(bfs).moves.size(), result.moves.size());
        EXPECT_EQ(Replay(*rules, result.moves, level.name), Outcome::Won);
    }
}

TEST_F(SolverGameTest, TheBombLevelIsOnlyWonWhenTheBombsBranchLeavesFirst) {
    const auto rules = Start(WriteLevel("BombInTime", test::kBombInTime));
    ASSERT_TRUE(rules);
    const Solver::Result result = Solver(*rules).Solve();
    ASSERT_EQ(result.moves.size(), 2u);
    EXPECT_TRUE(result.moves.front() == (Move{0, 1}) || result.moves.front() == (Move{1, 0}));
    // The blues first: the bomb's last turn goes, in the game as in the solver.
    ASSERT_TRUE(Start(WriteLevel("BombInTime", test::kBombInTime)));
    EXPECT_EQ(Replay(*rules, {{2, 3}}, "blues first"), Outcome::Lost);
}

TEST_F(SolverGameTest, ScriptedSequencesEndAlikeInTheGame) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<Move> moves;
        Outcome outcome;
    };
    const Case cases[] = {
        // Both keys fly to the first green lock; B keeps its lock and stays.
        {"TwoLocksOneColour", test::kTwoLocksOneColour, {{2, 3}}, Outcome::Moved},
        // The locked complete branch leaves with a lock on board.
        {"KeyChain", test::kKeyChain, {{2, 1}}, Outcome::Won},
        // Open, closed, open again.
        {"SwitchThreePasses", test::kSwitchStartingOff, {{2, 1}, {1, 2}, {2, 1}}, Outcome::Moved},
        // The button's barrier stays open whatever passes afterwards.
        {"ButtonStays", test::kButtonOnAnotherRoute, {{2, 1}, {1, 2}, {2, 1}, {0, 1}}, Outcome::Won},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rules = Start(WriteLevel(c.name, c.json));
        ASSERT_TRUE(rules);
        EXPECT_EQ(Replay(*rules, c.moves, c.name), c.outcome);
    }
}

TEST_F(SolverGameTest, AMoveTheSolverRefusesForABarrierMovesNothingInTheGame) {
    const auto rules = Start(WriteLevel("Refused", test::kSwitchStartingOff));
    ASSERT_TRUE(rules);
    std::vector<uint8_t> state(static_cast<std::size_t>(rules->stateBytes()));
    rules->Initial(state.data());
    ASSERT_FALSE(rules->IsMove(state.data(), {0, 1}));
    PlayMove(rules->sidingId(0), rules->sidingId(1), false);
    ExpectSameYard(*rules, state.data(), "after the refused move");
    EXPECT_TRUE(RailBranch::selectedRailCars().empty());
}

// Random play on levels with every mechanic: the broadest check that the rules are the game's.
TEST_F(SolverGameTest, RandomPlayAgreesWithTheGameMoveByMove) {
    struct Level {
        std::string name;
        std::string file;
    };
    std::vector<Level> levels = {
        {"MixedOdd", WriteLevel("MixedOdd", test::kMixedOdd)},
        {"MixedEven", WriteLevel("MixedEven", test::kMixedEven)},
        {"SwitchStartingOn", WriteLevel("SwitchStartingOn", test::kSwitchStartingOn)},
        {"KeyTrain", WriteLevel("KeyTrain", test::kKeyTrain)},
        {"Level_7", SampleLevel(7).string()},
        {"Level_9", SampleLevel(9).string()}};
    std::mt19937 random(2024);
    int moves = 0;
    for (const Level& level : levels) {
        for (int walk = 0; walk < 4; ++walk) {
            SCOPED_TRACE(level.name + " walk " + std::to_string(walk));
            const auto rules = Start(level.file);
            ASSERT_TRUE(rules);
            const std::vector<Move> walkMoves = RandomWalk(*rules, random, 14);
            moves += static_cast<int>(walkMoves.size());
            Replay(*rules, walkMoves, level.name);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(moves, 100) << "the walks should mostly be long";
}

}  // namespace
}  // namespace ym
