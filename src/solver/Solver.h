#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "solver/SolverRules.h"

namespace ym {

// Searches a level's states by the game's rules (SolverRules) for a shortest winning sequence of
// sends, without boosters: A* over the moves with an admissible lower bound, or plain breadth
// first; both give a shortest solution. The search is bounded by a number of states and by time.
// A yard that starts without railcars counts as unsolvable: the game only ever wins after a train
// has left.
class Solver {
public:
    struct Options {
        std::size_t maxStates = 4'000'000;  // distinct states kept
        double maxSeconds = 30.0;
        bool lowerBound = true;  // A* with SolverRules::LowerBound; false: breadth first
    };

    struct Result {
        enum class Status {
            Solved = 0,      // `moves` is a shortest win
            Unsolvable = 1,  // every reachable state was searched: no win
            OutOfBound = 2,  // the state or time bound ran out first
        };
        Status status = Status::Unsolvable;
        std::vector<SolverRules::Move> moves;
        std::size_t statesExplored = 0;  // states whose moves were tried
        std::size_t statesStored = 0;    // distinct states met
        std::size_t peakBytes = 0;       // the search's own memory at its height
        double seconds = 0.0;
        std::string bound;  // what ran out: "states" or "time"
    };

    // The whole reachable state space, for level statistics.
    struct Exploration {
        bool complete = false;        // every reachable state was expanded within the bounds
        std::size_t states = 0;       // distinct states met
        std::size_t expanded = 0;     // states whose moves were tried
        std::size_t deadEnds = 0;     // expanded states from which no win is reachable
        std::size_t winStates = 0;    // states with a winning move
        std::size_t losingMoves = 0;  // moves that set a bomb off
        int shortest = -1;            // moves of a shortest win, -1 when none was found
        std::size_t peakBytes = 0;
        double seconds = 0.0;
        std::string bound;
        // Dead ends among the expanded states. Exact when complete; otherwise the states left
        // unexpanded are taken as dead, which makes it an upper bound.
        double deadEndShare() const {
            return expanded == 0 ? 0.0 : static_cast<double>(deadEnds) / static_cast<double>(expanded);
        }
    };

    // Keeps its own copy of the rules (a few kilobytes).
    explicit Solver(SolverRules rules) : m_Rules(std::move(rules)) {}
    const SolverRules& rules() const { return m_Rules; }

    Result Solve(const Options& options) const;
    Result Solve() const { return Solve(Options{}); }
    // Breadth first over everything reachable, keeping the moves between states so that the states
    // from which a win can still be reached are known.
    Exploration Explore(const Options& options) const;

    static const char* StatusName(Result::Status status);

private:
    SolverRules m_Rules;
};

}  // namespace ym
