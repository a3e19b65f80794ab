// Every level the game ships, one test each: the file reads, its track is sound and the level
// builder makes it; the solver finds a shortest win without boosters within its default bounds;
// and that win, played through the real headless game tap by tap, ends with every railcar gone and
// the level won, no bomb gone off, no passenger left waiting, and after every move the yard the
// solver predicted. A random walk per level checks the rules off that path. Then the progression as
// a whole: the order in which the mechanics arrive, and a difficulty that rises.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GameReplayFixture.h"
#include "elements/Passenger.h"
#include "game/Game.h"
#include "levelfile/LevelParser.h"
#include "levelfile/TrackLayout.h"
#include "levelfile/TrackValidator.h"
#include "platform/core/Find.h"
#include "profile/User.h"
#include "railcar/Railcar.h"
#include "solver/Solver.h"
#include "track/RailBranch.h"

namespace ym {
namespace {

using Move = SolverRules::Move;
using Outcome = SolverRules::Outcome;

constexpr int kLevels = 49;

std::string LevelFile(int n) {
    return (std::filesystem::path(YM_RESOURCE_DIR) / "levels" / ("Level_" + std::to_string(n) + ".json"))
        .string();
}

LevelData ReadLevel(int n) {
    std::string error;
    auto level = LevelParser::ParseFile(LevelFile(n), error);
    EXPECT_TRUE(level) << error;
    return level ? *level : LevelData{};
}

Solver::Result SolveLevel(const LevelData& level) {
    std::string error;
    const auto rules = SolverRules::Build(level, error);
    EXPECT_TRUE(rules) << error;
    return rules ? Solver(*rules).Solve() : Solver::Result{};
}

bool HasBombs(const LevelData& level) {
    for (const SidingData& s : level.sidings)
        for (const RailcarData& c : s.railcars)
            if (c.bomb) return true;
    return false;
}

using LevelReplayTest = test::GameReplayTest;

class AllLevelsTest : public LevelReplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AllLevelsTest, ValidatesSolvesAndItsShortestWinWinsInTheGame) {
    const int n = GetParam();
    const std::string file = LevelFile(n);
    std::string error;

    // Validation: read, track check, built with every siding holding its rails and railcars.
    const auto level = LevelParser::ParseFile(file, error);
    ASSERT_TRUE(level) << error;
    EXPECT_FALSE(level->name.empty()) << "every level has a name";
    ASSERT_TRUE(TrackValidator::Check(TrackLayout::Build(*level), error)) << error;
    ASSERT_TRUE(runner->LoadLevel(file, error)) << error;
    const LevelInfo* info = runner->level();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->sidings.size(), level->sidings.size());
    for (std::size_t i = 0; i < level->sidings.size(); ++i) {
        const RailBranch* branch = info->sidings[i].second.get();
        ASSERT_NE(branch, nullptr) << level->sidings[i].id;
        EXPECT_EQ(static_cast<int>(branch->rails().size()), level->sidings[i].rails) << level->sidings[i].id;
        EXPECT_EQ(branch->railcars().size(), level->sidings[i].railcars.size()) << level->sidings[i].id;
    }

    // A shortest win without boosters, within the solver's default bounds.
    const auto rules = SolverRules::Build(*level, error);
    ASSERT_TRUE(rules) << error;
    const Solver::Result result = Solver(*rules).Solve();
    ASSERT_EQ(result.status, Solver::Result::Status::Solved)
        << Solver::StatusName(result.status) << (result.bound.empty() ? "" : ": " + result.bound);

    // The win in the game.
    std::vector<uint8_t> state(static_cast<std::size_t>(rules->stateBytes()));
    rules->Initial(state.data());
    ExpectSameYard(*rules, state.data(), "at the start");
    ASSERT_EQ(Replay(*rules, result.moves, state), Outcome::Won);
    EXPECT_EQ(GameState(), Game::State::Win);
    EXPECT_EQ(FindFirst<Railcar>(true), nullptr) << "a railcar is left";
    // Passengers stand where the railcars of their colour stop, so the shortest win picks them all up.
    for (const Passenger* p : FindAll<Passenger>(true))
        EXPECT_TRUE(p->state() != Passenger::State::Idle && p->state() != Passenger::State::WaveHand)
            << "a " << ElementColorName(p->color()) << " passenger was left waiting";

    // A bomb is beaten by sound play, not only by the one perfect sequence: the level is still won
    // with every fuse two turns shorter.
    if (HasBombs(*level)) {
        LevelData shorter = *level;
        for (SidingData& s : shorter.sidings)
            for (RailcarData& c : s.railcars)
                if (c.bomb) *c.bomb = std::max(1, *c.bomb - 2);
        EXPECT_EQ(SolveLevel(shorter).status, Solver::Result::Status::Solved)
            << "a fuse has no turns to spare";
    }
}

// Off the shortest win too: a random walk through each level (wrong turns, stuck locks, a bomb going
// off) ends alike in the game and by the solver's rules, yard for yard after every move.
TEST_P(AllLevelsTest, ARandomWalkGoesAsTheSolverSays) {
    const int n = GetParam();
    std::string error;
    const auto level = LevelParser::ParseFile(LevelFile(n), error);
    ASSERT_TRUE(level) << error;
    const auto rules = SolverRules::Build(*level, error);
    ASSERT_TRUE(rules) << error;
    ASSERT_TRUE(runner->LoadLevel(LevelFile(n), error)) << error;

    std::mt19937 random(static_cast<unsigned>(n));
    const std::vector<Move> walk = RandomWalk(*rules, random, 20);
    std::vector<uint8_t> state(static_cast<std::size_t>(rules->stateBytes()));
    rules->Initial(state.data());
    Replay(*rules, walk, state);
}

INSTANTIATE_TEST_SUITE_P(Levels, AllLevelsTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Level_" + std::to_string(p.param);
                         });

// The level around the extra-rail booster: two hasty moves jam the yard for good, and one extra
// rail, placed by the booster, lets it be won after all.
class ExtraRailLevelTest : public LevelReplayTest {};

TEST_F(ExtraRailLevelTest, TheBoosterPieceRescuesAJamThatHasNoWinWithoutIt) {
    constexpr int kLevel = 30;
    const LevelData level = ReadLevel(kLevel);
    std::string error;
    const auto rules = SolverRules::Build(level, error);
    ASSERT_TRUE(rules) << error;
    ASSERT_TRUE(runner->LoadLevel(LevelFile(kLevel), error)) << error;

    // C's cyan to D, then C's pinks to B: both look like progress.
    const int c = level.FindSiding("C"), d = level.FindSiding("D"), b = level.FindSiding("B");
    std::vector<uint8_t> state(static_cast<std::size_t>(rules->stateBytes()));
    rules->Initial(state.data());
    ASSERT_EQ(Replay(*rules,
                     {{static_cast<uint8_t>(c), static_cast<uint8_t>(d)},
                      {static_cast<uint8_t>(c), static_cast<uint8_t>(b)}},
                     state),
              Outcome::Moved);

    // The jam as a level of its own: no win; with one more one-rail buffer siding, a win.
    LevelData jam;
    const SolverState yard = rules->Decode(state.data());
    for (std::size_t i = 0; i < level.sidings.size(); ++i) {
        SidingData s = level.sidings[i];
        s.railcars.clear();
        for (const SolverState::Car& car : yard.sidings[i]) s.railcars.push_back({car.color});
        jam.sidings.push_back(s);
    }
    EXPECT_EQ(SolveLevel(jam).status, Solver::Result::Status::Unsolvable);
    jam.sidings.push_back({"X", 1, false, {}});
    const auto rescueRules = SolverRules::Build(jam, error);
    ASSERT_TRUE(rescueRules) << error;
    const Solver::Result rescue = Solver(*rescueRules).Solve();
    ASSERT_EQ(rescue.status, Solver::Result::Status::Solved);

    // In the game the booster lays the piece; the rescue plays with the piece for X.
    User::data().rail = 1;
    ASSERT_TRUE(runner->RunAction({ScriptAction::Kind::Booster, "rail", 0.0}, error)) << error;
    ASSERT_TRUE(runner->WaitIdle());
    EXPECT_EQ(User::data().rail, 0);
    std::vector<uint8_t> rescueState(static_cast<std::size_t>(rescueRules->stateBytes()));
    rescueRules->Initial(rescueState.data());
    bool usesPiece = false;
    for (const Move& m : rescue.moves) usesPiece = usesPiece || rescueRules->sidingId(m.to) == "X";
    EXPECT_TRUE(usesPiece);
    const int attempt = Game::attemptNum();
    std::vector<uint8_t> next(rescueState.size());
    Outcome outcome = Outcome::Moved;
    for (const Move& m : rescue.moves) {
        outcome = rescueRules->Apply(rescueState.data(), m, next.data());
        rescueState.swap(next);
        auto id = [&](int s) {
            const std::string& name = rescueRules->sidingId(s);
            return name == "X" ? std::string("piece1") : name;
        };
        PlayMove(id(m.from), id(m.to), outcome != Outcome::Moved);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(outcome, Outcome::Won);
    EXPECT_EQ(GameState(), Game::State::Win);
    EXPECT_EQ(Game::attemptNum(), attempt);
    EXPECT_EQ(FindFirst<Railcar>(true), nullptr);
}

// The mechanics by group, in the order the game introduces them.
enum class Mechanic { Hidden, Passengers, LocksAndKeys, Barriers, Switches, Bombs };

std::set<Mechanic> MechanicsOf(const LevelData& level) {
    std::set<Mechanic> m;
    for (const SidingData& s : level.sidings)
        for (const RailcarData& c : s.railcars) {
            if (c.hidden) m.insert(Mechanic::Hidden);
            if (c.lock || c.key) m.insert(Mechanic::LocksAndKeys);
            if (c.bomb) m.insert(Mechanic::Bombs);
        }
    if (!level.passengers.empty()) m.insert(Mechanic::Passengers);
    // A barrier with buttons is one mechanic; a switch is the next, on a barrier already known.
    if (!level.buttons.empty() || (!level.barriers.empty() && level.switches.empty()))
        m.insert(Mechanic::Barriers);
    if (!level.switches.empty()) m.insert(Mechanic::Switches);
    return m;
}

TEST(LevelProgressionTest, EachMechanicArrivesAloneAndInOrderAfterTheTutorial) {
    const LevelData first = ReadLevel(1);
    EXPECT_EQ(first.tutorial.size(), 2u) << "the first level teaches with a two-step tutorial";

    std::set<Mechanic> seen;
    std::vector<Mechanic> order;
    std::set<std::string> names;
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("Level_" + std::to_string(n));
        const LevelData level = ReadLevel(n);
        EXPECT_TRUE(names.insert(level.name).second) << "the name \"" << level.name << "\" is taken";
        const std::set<Mechanic> mechanics = MechanicsOf(level);
        std::vector<Mechanic> fresh;
        for (Mechanic m : mechanics)
            if (!seen.count(m)) fresh.push_back(m);
        ASSERT_LE(fresh.size(), 1u) << "two new mechanics at once";
        if (fresh.empty()) continue;
        // Alone: nothing else but a switch's own barrier.
        EXPECT_EQ(mechanics.size(), 1u) << "a new mechanic arrives with another";
        order.push_back(fresh.front());
        seen.insert(fresh.front());
    }
    EXPECT_EQ(order, (std::vector<Mechanic>{Mechanic::Hidden, Mechanic::Passengers, Mechanic::LocksAndKeys,
                                            Mechanic::Barriers, Mechanic::Switches, Mechanic::Bombs}));
}

TEST(LevelProgressionTest, TheShortestWinsGrowFromAFewMovesToOverTwenty) {
    std::vector<int> moves;
    for (int n = 1; n <= kLevels; ++n) {
        const Solver::Result result = SolveLevel(ReadLevel(n));
        ASSERT_EQ(result.status, Solver::Result::Status::Solved) << "Level_" << n;
        moves.push_back(static_cast<int>(result.moves.size()));
    }
    for (int n = 1; n <= 3; ++n) EXPECT_LE(moves[static_cast<std::size_t>(n - 1)], 4) << "Level_" << n;
    EXPECT_GE(moves.back(), 20) << "the last level";
    // On the whole, with breathers in between: each third of the game is harder than the one before.
    auto mean = [&](int from, int to) {
        double sum = 0.0;
        for (int n = from; n <= to; ++n) sum += moves[static_cast<std::size_t>(n - 1)];
        return sum / (to - from + 1);
    };
    const double early = mean(1, 16), middle = mean(17, 33), late = mean(34, kLevels);
    EXPECT_LT(early, middle);
    EXPECT_LT(middle, late);
    EXPECT_GE(middle, 8.0);
    EXPECT_LE(middle, 15.0);
}

}  // namespace
}  // namespace ym
