#pragma once

// A level played in the real headless game beside the solver's rules: moves go in as a player's taps,
// and after each one the yard the game shows must be the one the rules predict.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "advice/StuckWatch.h"
#include "game/Game.h"
#include "platform/core/Find.h"
#include "railcar/Railcar.h"
#include "solver/Solver.h"
#include "support/RunnerFixture.h"
#include "track/RailBranch.h"
#include "yard/LevelInfo.h"

namespace ym::test {

class GameReplayTest : public RunnerTest {
protected:
    using Move = SolverRules::Move;
    using Outcome = SolverRules::Outcome;

    Game::State GameState() const {
        const Game* game = FindFirst<Game>();
        return game ? game->state : Game::State::Play;
    }

    // The yard as the game shows it, in the solver's terms, as the stuck watch reads it.
    SolverState ReadYard() const {
        SolverState s;
        std::string why;
        const StuckWatch* watch = FindFirst<StuckWatch>();
        EXPECT_TRUE(watch && watch->ReadYard(s, why)) << why;
        return s;
    }

    // The game's yard must be the solver's. The solver counts a button as pressed once its barrier
    // can never close again, so only a button pressed in the game must be pressed in the solver.
    void ExpectSameYard(const SolverRules& rules, const uint8_t* state, const std::string& where) const {
        SolverState expected = rules.Decode(state);
        const SolverState actual = ReadYard();
        ASSERT_EQ(expected.buttonsPressed.size(), actual.buttonsPressed.size()) << where;
        for (std::size_t i = 0; i < actual.buttonsPressed.size(); ++i)
            EXPECT_TRUE(!actual.buttonsPressed[i] || expected.buttonsPressed[i]) << where << ": button " << i;
        expected.buttonsPressed = actual.buttonsPressed;
        EXPECT_EQ(expected, actual) << where << "\nsolver:\n"
                                    << expected.ToString(rules.sidingIds()) << "\ngame:\n"
                                    << actual.ToString(rules.sidingIds());
    }

    // A move as a player makes it: a tap on the source, a tap on the target, then the wait until
    // the yard is still. The move that ends the level is waited for until the level says so, since
    // the next level loads two seconds after a win.
    void PlayMove(const std::string& from, const std::string& to, bool ends) {
        std::string error;
        ASSERT_TRUE(runner->RunAction({ScriptAction::Kind::Tap, from, 0.0}, error)) << error;
        ASSERT_TRUE(runner->RunAction({ScriptAction::Kind::Tap, to, 0.0}, error)) << error;
        if (!ends) {
            ASSERT_TRUE(runner->WaitIdle()) << from << " to " << to << ": the yard never came to rest";
            return;
        }
        const double end = engine->time().time + ScriptRunner::kIdleLimit;
        while (GameState() == Game::State::Play && engine->time().time < end) Step();
    }

    // Plays the moves in the game and by the rules side by side from `state`, comparing the yards
    // after each and the level's end with the rules' outcome; returns the last outcome by the rules.
    // `tapAs` taps a siding of the rules under another name (an extra-rail piece, say).
    Outcome Replay(const SolverRules& rules, const std::vector<Move>& moves, std::vector<uint8_t>& state,
                   const std::string& name = "", const std::map<std::string, std::string>& tapAs = {}) {
        auto tap = [&](int siding) {
            const std::string& id = rules.sidingId(siding);
            const auto it = tapAs.find(id);
            return it == tapAs.end() ? id : it->second;
        };
        std::vector<uint8_t> next(state.size());
        const int attempt = Game::attemptNum();
        Outcome outcome = Outcome::Moved;
        for (std::size_t i = 0; i < moves.size() && outcome == Outcome::Moved; ++i) {
            const std::string where = name + (name.empty() ? "" : " after ") + "move " +
                                      std::to_string(i + 1) + " (" + rules.sidingId(moves[i].from) + " to " +
                                      rules.sidingId(moves[i].to) + ")";
            EXPECT_TRUE(rules.IsMove(state.data(), moves[i])) << where;
            outcome = rules.Apply(state.data(), moves[i], next.data());
            PlayMove(tap(moves[i].from), tap(moves[i].to), outcome != Outcome::Moved);
            if (HasFatalFailure()) return outcome;
            state.swap(next);
            switch (outcome) {
                case Outcome::Moved:
                    EXPECT_EQ(GameState(), Game::State::Play) << where;
                    EXPECT_EQ(Game::attemptNum(), attempt) << where << ": the level restarted";
                    ExpectSameYard(rules, state.data(), where);
                    break;
                case Outcome::Won:
                    EXPECT_EQ(GameState(), Game::State::Win) << where;
                    EXPECT_EQ(FindFirst<Railcar>(true), nullptr) << where << ": a railcar is left";
                    break;
                case Outcome::Lost:
                    EXPECT_EQ(GameState(), Game::State::Lose)
                        << where << ": the rules set a bomb off, the game did not";
                    break;
            }
        }
        return outcome;
    }

    // Up to `steps` moves from the level's start by the rules, each drawn from those offered; it
    // ends early at a win, a loss or a yard with no move left.
    static std::vector<Move> RandomWalk(const SolverRules& rules, std::mt19937& random, int steps) {
        std::vector<uint8_t> state(static_cast<std::size_t>(rules.stateBytes())), next(state.size());
        rules.Initial(state.data());
        std::vector<Move> walk;
        for (int step = 0; step < steps; ++step) {
            Move options[SolverRules::kMaxMoves];
            const int count = rules.Moves(state.data(), options);
            if (count == 0) break;
            walk.push_back(options[std::uniform_int_distribution<int>(0, count - 1)(random)]);
            if (rules.Apply(state.data(), walk.back(), next.data()) != Outcome::Moved) break;
            state.swap(next);
        }
        return walk;
    }

    // The same from the level's start, which must match too.
    Outcome ReplayFromStart(const SolverRules& rules, const std::vector<Move>& moves,
                            const std::string& name) {
        std::vector<uint8_t> state(static_cast<std::size_t>(rules.stateBytes()));
        rules.Initial(state.data());
        ExpectSameYard(rules, state.data(), name + " at the start");
        return Replay(rules, moves, state, name);
    }
};

}  // namespace ym::test
