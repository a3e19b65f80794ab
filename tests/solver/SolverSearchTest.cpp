/*
 * These tests check the solver from several sides: its verdict, the length of its solutions, its
 * state counts and its behaviour when a bound stops it. Levels come from the shared hand-made set
 * or are generated, pass through the parser and the rules, and are then searched in one go or in
 * slices. The answers are compared with a plain enumeration written here on top of the same rules,
 * or with a second search that does without the lower bound. Several tests also replay the moves
 * found, since equal lengths alone do not show that a solution is legal and ends in a win.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "SolverTestLevels.h"
#include "levelfile/LevelParser.h"
#include "solver/Solver.h"
#include "solver/SolverSearch.h"

namespace ym {
namespace {

using Status = Solver::Result::Status;
using Outcome = SolverRules::Outcome;

// The text must be a valid level, because the result is dereferenced right after the checks. These
// are EXPECT and not ASSERT since the fatal form cannot be used in a function that returns a
// value.
SolverRules Rules(const std::string& json) {
    std::string error;
    const auto level = LevelParser::ParseText(json, "search.json", error);
    EXPECT_TRUE(level) << error << "\n" << json;
    auto rules = SolverRules::Build(*level, error);
    EXPECT_TRUE(rules) << error;
    return *rules;
}

// With the lower bound off the search is breadth first, which makes its solution lengths the
// reference for A*.
Solver::Options Breadth() {
    Solver::Options o;
    o.lowerBound = false;
    return o;
}

TEST(SolverSearchTest, ASearchThatRunsOutOfStatesToTryReportsTheLevelUnsolvable) {
    for (const char* json : {test::kBarrierWithoutButton, test::kBombTooShort}) {
        const SolverRules rules = Rules(json);
        const Solver::Result result = Solver(rules).Solve();
        EXPECT_EQ(result.status, Status::Unsolvable);
        EXPECT_TRUE(result.moves.empty());
        // Proving that there is no win takes the whole reachable space, so the search must have
        // stored exactly as many states as a full exploration finds.
        EXPECT_EQ(result.statesStored, Solver(rules).Explore({}).states);
    }
}

TEST(SolverSearchTest, TheBoundsOnStatesAndTimeAreReportedAsSuch) {
    const SolverRules rules = Rules(test::kMixedOdd);
    Solver::Options few;
    few.maxStates = 50;
    const Solver::Result states = Solver(rules).Solve(few);
    EXPECT_EQ(states.status, Status::OutOfBound);
    EXPECT_EQ(states.bound, "states");
    EXPECT_TRUE(states.moves.empty());
    // The bound may be overshot by the children of one state, so up to 50 + kMaxMoves stored
    // states are accepted.
    EXPECT_LE(states.statesStored, few.maxStates + SolverRules::kMaxMoves);

    // The clock is read every 256 states; the breadth-first search needs more than that here.
    Solver::Options instant = Breadth();
    instant.maxSeconds = 1e-9;
    const Solver::Result time = Solver(rules).Solve(instant);
    EXPECT_EQ(time.status, Status::OutOfBound);
    EXPECT_EQ(time.bound, "time");

    const Solver::Exploration partial = Solver(rules).Explore(few);
    EXPECT_FALSE(partial.complete);
    EXPECT_EQ(partial.bound, "states");
    // Stopped early, the exploration still holds states it has not expanded. In a complete run the
    // two counts are equal.
    EXPECT_LT(partial.expanded, partial.states);
}

TEST(SolverSearchTest, AYardThatStartsEmptyIsNeverWon) {
    // The game checks for a win only when a train has left, and with no railcar none can.
    const Solver solver(Rules(R"({"sidings": [{"id": "A", "rails": 2}, {"id": "B", "rails": 1}]})"));
    EXPECT_EQ(solver.Solve().status, Status::Unsolvable);
    const Solver::Exploration space = solver.Explore({});
    EXPECT_EQ(space.states, 1u);
    // The start is the only state, and it counts as a dead end because no win can be reached from
    // it.
    EXPECT_EQ(space.deadEnds, 1u);
}

// An independent count of the reachable states and of those from which a win can be reached,
// by repeating "a state is good when one of its moves wins or leads to a good state" until
// nothing changes.
struct Census {
    // A dead end is any state without a route to a win, even if it still has moves. A state with
    // several winning moves counts once in winStates, while losingMoves counts each losing move of
    // each state.
    std::size_t states = 0, deadEnds = 0, winStates = 0, losingMoves = 0;
    // Stays -1 when no win is reachable.
    int shortest = -1;
    // Every reachable state, and whether a win can be reached from it.
    std::vector<std::vector<uint8_t>> reachable;
    // Runs parallel to reachable: good[i] is about reachable[i], and index 0 is the start.
    std::vector<bool> good;
};

// Works in two passes: a forward one numbers the states and records which lead to which, then a
// backward one spreads "good" along those links. Moves that win or lose end the game, so they are
// noted on the state they leave and create no state of their own.
Census Count(const SolverRules& rules) {
    using State = std::vector<uint8_t>;
    // Keyed by the state's bytes as a string: the same order, and no false overread warning from
    // the optimiser on vector comparison.
    std::map<std::string, std::size_t> index;
    auto key = [](const State& state) { return std::string(state.begin(), state.end()); };
    std::vector<State> states;
    std::vector<std::vector<std::size_t>> next;
    std::vector<bool> wins;
    std::vector<int> depth;
    Census census;
    State s(static_cast<std::size_t>(rules.stateBytes()));
    rules.Initial(s.data());
    index[key(s)] = 0;
    states.push_back(s);
    depth.push_back(0);
    // The vector is also the queue: it grows inside the loop, and the loop ends once every state
    // found has been expanded. States are therefore taken in order of depth.
    for (std::size_t i = 0; i < states.size(); ++i) {
        next.emplace_back();
        wins.push_back(false);
        SolverRules::Move moves[SolverRules::kMaxMoves];
        // A copy, because the push_back below may reallocate the vector and leave a reference
        // dangling.
        const State current = states[i];
        const int n = rules.Moves(current.data(), moves);
        for (int k = 0; k < n; ++k) {
            State child(current.size());
            const Outcome outcome = rules.Apply(current.data(), moves[k], child.data());
            if (outcome == Outcome::Lost) {
                ++census.losingMoves;
            } else if (outcome == Outcome::Won) {
                wins[i] = true;
                // Since depths never decrease along the queue, the first win met is a shortest
                // one. A winning move from a state at depth 1 gives 2.
                if (census.shortest < 0) census.shortest = depth[i] + 1;
            } else {
                // The next free number is offered, but it is used only if the state is new;
                // otherwise the iterator yields the number it already has.
                auto [it, added] = index.emplace(key(child), states.size());
                if (added) {
                    states.push_back(child);
                    depth.push_back(depth[i] + 1);
                }
                // Links to known states are kept too. Without them a state whose moves all lead to
                // states met before would look like a dead end.
                next[i].push_back(it->second);
            }
        }
    }
    std::vector<bool> good = wins;
    // Flags only turn from false to true, so this ends even when moves form cycles. For a chain 0
    // -> 1 -> 2 where only 2 has a winning move, the first pass marks 1, the second marks 0 and
    // the third changes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < states.size(); ++i)
            for (std::size_t j : next[i])
                if (!good[i] && good[j]) good[i] = changed = true;
    }
    census.states = states.size();
    for (std::size_t i = 0; i < states.size(); ++i) {
        census.deadEnds += !good[i];
        census.winStates += wins[i];
    }
    census.reachable = states;
    census.good = good;
    return census;
}

TEST(SolverSearchTest, TheExplorationCountsTheStatesAndTheDeadEndsExactly) {
    for (const char* json : {test::kThreeReds, test::kMixedOdd, test::kMixedEven, test::kBombInTime,
                             test::kSwitchStartingOn, test::kTwoLocksOneColour}) {
        SCOPED_TRACE(json);
        const SolverRules rules = Rules(json);
        const Solver::Exploration space = Solver(rules).Explore({});
        const Census census = Count(rules);
        EXPECT_TRUE(space.complete);
        EXPECT_EQ(space.states, census.states);
        EXPECT_EQ(space.expanded, census.states);
        EXPECT_EQ(space.deadEnds, census.deadEnds);
        EXPECT_EQ(space.winStates, census.winStates);
        EXPECT_EQ(space.losingMoves, census.losingMoves);
        EXPECT_EQ(space.shortest, census.shortest);
    }
    // The three reds: two of them joined anywhere but in C strand the third.
    const Solver::Exploration reds = Solver(Rules(test::kThreeReds)).Explore({});
    // One red goes from A to C and the other from B to C, which fills C's three rails.
    EXPECT_EQ(reds.shortest, 2);
    EXPECT_GT(reds.deadEnds, 0u);
    EXPECT_LT(reds.deadEnds, reds.expanded);
}

// The stuck watch's question, asked of every reachable state: a search from it, run in slices of a
// few moves by one search object used again and again, must find a win exactly where the census
// says one can be reached, as short by A* as breadth first, and prove the rest dead.
TEST(SolverSearchTest, ASearchInSlicesFromAnyStateFindsAWinExactlyWhereOneIsLeft) {
    for (const char* json : {test::kThreeReds, test::kMixedOdd, test::kBombInTime, test::kSwitchStartingOn,
                             test::kTwoLocksOneColour}) {
        SCOPED_TRACE(json);
        const SolverRules rules = Rules(json);
        const Census census = Count(rules);
        // Both objects serve all the states of the level, so anything left over from one search
        // would show up in the next.
        SolverSearch astar(rules), breadth(rules);
        std::size_t dead = 0;
        for (std::size_t i = 0; i < census.reachable.size(); ++i) {
            const uint8_t* state = census.reachable[i].data();
            astar.Start(state, 1'000'000);
            breadth.Start(state, 1'000'000, false);
            SolverSearch::Status status = SolverSearch::Status::Running;
            while ((status = astar.Run(7)) == SolverSearch::Status::Running) {
            }
            while (breadth.Run(1'000'000) == SolverSearch::Status::Running) {
            }
            // For a dead state this also accepts OutOfBound. Such a result would still fail
            // further down: it is not added to the dead count, and its replay would not end in a
            // win.
            ASSERT_EQ(status == SolverSearch::Status::Solved, census.good[i]) << "state " << i;
            ASSERT_EQ(breadth.status(), status) << "state " << i;
            if (status == SolverSearch::Status::Unsolvable) {
                ++dead;
                continue;
            }
            EXPECT_EQ(astar.moves().size(), breadth.moves().size()) << "state " << i;
            std::vector<uint8_t> s = census.reachable[i], n(s.size());
            // Starts as Moved so that an empty list of moves cannot pass for a win.
            Outcome outcome = Outcome::Moved;
            for (const SolverRules::Move m : astar.moves()) {
                ASSERT_TRUE(rules.IsMove(s.data(), m));
                // Apply reads one buffer and writes the other; the swap then makes the child the
                // current state for the next move.
                outcome = rules.Apply(s.data(), m, n.data());
                s.swap(n);
            }
            EXPECT_EQ(outcome, Outcome::Won) << "state " << i;
        }
        EXPECT_EQ(dead, census.deadEnds);
    }
}

TEST(SolverSearchTest, ASearchPastItsBoundOfStatesSaysSo) {
    const SolverRules rules = Rules(test::kMixedOdd);
    std::vector<uint8_t> start(static_cast<std::size_t>(rules.stateBytes()));
    rules.Initial(start.data());
    SolverSearch search(rules);
    search.Start(start.data(), 20, false);
    while (search.Run(5) == SolverSearch::Status::Running) {
    }
    EXPECT_EQ(search.status(), SolverSearch::Status::OutOfBound);
    EXPECT_TRUE(search.moves().empty());
    // The same object then searches to the end when given room.
    search.Start(start.data(), 1'000'000);
    while (search.Run(5) == SolverSearch::Status::Running) {
    }
    EXPECT_EQ(search.status(), SolverSearch::Status::Solved);
    // Slicing and the earlier aborted run must not change the solution's length.
    EXPECT_EQ(search.moves().size(), Solver(rules).Solve().moves.size());
}

// Random small levels with every mechanic: A* with the lower bound must find wins exactly as short
// as breadth-first search does, and agree on which levels have none.
TEST(SolverSearchTest, AStarAndBreadthFirstAgreeOnRandomLevels) {
    // The fixed seed makes the sequence of levels repeatable, so a failure can be reproduced.
    std::mt19937 random(11);
    // Gives 0 to n - 1, so n must be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const char* colours[] = {"red", "blue", "green"};
    int solved = 0, levels = 0;
    for (int round = 0; round < 300; ++round) {
        const int sidings = 2 + pick(4);
        std::vector<std::string> ids;
        for (int i = 0; i < sidings; ++i) ids.push_back(std::string(1, static_cast<char>('A' + i)));
        std::string json = R"({"sidings": [)";
        bool lock = false;
        for (int i = 0; i < sidings; ++i) {
            const int rails = 1 + pick(3);
            // From none up to a full siding: with 3 rails, pick(4) gives 0 to 3 railcars, never
            // more than fit.
            const int cars = pick(rails + 1);
            json += std::string(i ? ", " : "") + R"({"id": ")" + ids[static_cast<std::size_t>(i)] +
                    R"(", "rails": )" + std::to_string(rails) + R"(, "railcars": [)";
            for (int k = 0; k < cars; ++k) {
                json += std::string(k ? ", " : "") + R"({"color": ")" + colours[pick(3)] + "\"";
                if (pick(5) == 0) json += R"(, "hidden": true)";
                if (pick(8) == 0) json += R"(, "bomb": )" + std::to_string(2 + pick(6));
                // At most one lock per level, and keys appear only on railcars written after it. A
                // key therefore always has its lock, while a lock may be left without a key, which
                // is one way to get levels with no win.
                if (!lock && pick(8) == 0) {
                    json += R"(, "lock": "pink")";
                    lock = true;
                } else if (lock && pick(4) == 0) {
                    json += R"(, "key": "pink")";
                }
                json += "}";
            }
            json += "]}";
        }
        json += "]";
        if (sidings >= 3 && pick(2) == 0) {
            const std::string a = ids[static_cast<std::size_t>(pick(sidings))];
            json += R"(, "barriers": [{"color": "yellow", "at": ")" + a + R"("}])";
            const std::string b = ids[static_cast<std::size_t>(pick(sidings))];
            // A barrier always comes with either a button or a switch of its colour, and b may be
            // the same siding as a.
            json += pick(2) ? R"(, "buttons": [{"color": "yellow", "at": ")" + b + R"("}])"
                            : R"(, "switches": [{"barrier": "yellow", "at": ")" + b + R"("}])";
        }
        json += "}";
        SCOPED_TRACE(json);
        const SolverRules rules = Rules(json);
        const Solver::Result astar = Solver(rules).Solve();
        const Solver::Result bfs = Solver(rules).Solve(Breadth());
        ASSERT_EQ(astar.status, bfs.status);
        // Holds for levels without a win as well, where both lists are empty.
        EXPECT_EQ(astar.moves.size(), bfs.moves.size());
        if (astar.status == Status::Solved) {
            ++solved;
            EXPECT_EQ(static_cast<int>(bfs.moves.size()), Solver(rules).Explore({}).shortest);
            // The moves are a win.
            std::vector<uint8_t> s(static_cast<std::size_t>(rules.stateBytes())), n(s.size());
            rules.Initial(s.data());
            Outcome outcome = Outcome::Moved;
            for (const SolverRules::Move m : astar.moves) {
                ASSERT_TRUE(rules.IsMove(s.data(), m));
                outcome = rules.Apply(s.data(), m, n.data());
                s.swap(n);
            }
            EXPECT_EQ(outcome, Outcome::Won);
        }
        ++levels;
    }
    // Guards against a generator that makes the comparison trivial: of 300 levels, more than 60
    // must have a solution.
    EXPECT_GT(solved, levels / 5) << "the random levels should not all be hopeless";
}

}  // namespace
}  // namespace ym
