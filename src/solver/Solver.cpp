/*
 * Runs the two searches over a level's states: one for a shortest win, one for statistics of
 * everything reachable. Solve hands the initial state to a SolverSearch, advances it in slices so
 * that it can watch the clock, and translates the final status into a Result. Explore does its own
 * breadth-first walk with a SolverStateStore, records the moves between states as edges, then
 * follows those edges backwards from the wins to count dead ends. Both work on local data and
 * leave the rules unchanged.
 */
#include "solver/Solver.h"

#include <algorithm>
#include <chrono>

#include "solver/SolverSearch.h"
#include "solver/SolverStateStore.h"

namespace ym {

namespace {

using Clock = std::chrono::steady_clock;
using Move = SolverRules::Move;

// The steady clock never jumps when the system time is adjusted, so the time bounds hold.
double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Counts the room reserved, not just the elements in use.
template <class T>
std::size_t Capacity(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

// How often the clock is read: every so many states explored, or moves tried by a search.
constexpr std::size_t kClockEvery = 256;
constexpr std::size_t kMovesBetweenClocks = 1024;

}  // namespace

const char* Solver::StatusName(Result::Status status) {
    switch (status) {
        case Result::Status::Solved:
            return "solved";
        case Result::Status::Unsolvable:
            return "unsolvable";
        case Result::Status::OutOfBound:
            return "out of bound";
    }
    return "?";
}

Solver::Result Solver::Solve(const Options& options) const {
    const Clock::time_point start = Clock::now();
    Result result;
    std::vector<uint8_t> initial(static_cast<std::size_t>(m_Rules.stateBytes()));
    m_Rules.Initial(initial.data());
    SolverSearch search(m_Rules);
    search.Start(initial.data(), options.maxStates, options.lowerBound);
    SolverSearch::Status status = SolverSearch::Status::Running;
    // The time bound is checked only between slices, so a run can overshoot maxSeconds by up to
    // one slice.
    while ((status = search.Run(kMovesBetweenClocks)) == SolverSearch::Status::Running) {
        if (Since(start) > options.maxSeconds) {
            result.bound = "time";
            break;
        }
    }
    switch (status) {
        case SolverSearch::Status::Solved:
            result.status = Result::Status::Solved;
            result.moves = search.moves();
            break;
        case SolverSearch::Status::Unsolvable:
            result.status = Result::Status::Unsolvable;
            break;
        case SolverSearch::Status::OutOfBound:
            result.bound = "states";
            result.status = Result::Status::OutOfBound;
            break;
        // Only the time break above leaves the status at Running, so the bound already reads
        // "time".
        case SolverSearch::Status::Running:
            result.status = Result::Status::OutOfBound;
            break;
    }
    result.statesExplored = search.statesExplored();
    result.statesStored = search.statesStored();
    result.peakBytes = search.peakBytes();
    result.seconds = Since(start);
    return result;
}

Solver::Exploration Solver::Explore(const Options& options) const {
    const Clock::time_point start = Clock::now();
    Exploration out;
    const std::size_t bytes = static_cast<std::size_t>(m_Rules.stateBytes());
    std::vector<uint8_t> buffer(bytes);
    m_Rules.Initial(buffer.data());
    SolverStateStore store(m_Rules.stateBytes());
    bool added = false;
    // The initial state must get index 0, to match the first entry of `depth`; later indices have
    // to follow in order of insertion, as `depth`, `offsets` and `wins` are all indexed by them.
    store.Insert(buffer.data(), added);

    // States are expanded in the order they were found, which is breadth first.
    std::vector<uint16_t> depth{0};
    std::vector<uint32_t> offsets;  // per expanded state: where its successors start in `edges`
    std::vector<uint32_t> edges;
    std::vector<uint8_t> wins;
    Move moves[SolverRules::kMaxMoves];
    out.complete = true;
    for (uint32_t index = 0; index < store.size(); ++index) {
        // Checked before a state is expanded, so the store can end up above maxStates by the last
        // state's successors.
        if (store.size() > options.maxStates) {
            out.complete = false;
            out.bound = "states";
            break;
        }
        if (index % kClockEvery == 0 && index > 0 && Since(start) > options.maxSeconds) {
            out.complete = false;
            out.bound = "time";
            break;
        }
        offsets.push_back(static_cast<uint32_t>(edges.size()));
        wins.push_back(0);
        const uint8_t* state = store.Get(index);
        const int count = m_Rules.Moves(state, moves);
        for (int i = 0; i < count; ++i) {
            const SolverRules::Outcome outcome = m_Rules.Apply(state, moves[i], buffer.data());
            if (outcome == SolverRules::Outcome::Lost) {
                ++out.losingMoves;
            } else if (outcome == SolverRules::Outcome::Won) {
                // The won position is not stored; the mark goes to the state the move leaves from.
                wins.back() = 1;
                // Depths never fall along the walk, so the first win met is a shortest one: a win
                // straight from the initial state gives 0 + 1 = 1.
                if (out.shortest < 0) out.shortest = depth[index] + 1;
            } else {
                const uint32_t next = store.Insert(buffer.data(), added);
                if (added) depth.push_back(static_cast<uint16_t>(depth[index] + 1));
                edges.push_back(next);
            }
        }
    }
    out.expanded = offsets.size();
    // A closing entry, so that offsets[from + 1] is valid for the last expanded state too.
    offsets.push_back(static_cast<uint32_t>(edges.size()));
    out.states = store.size();

    // Which states can still reach a win: backwards from the winning ones over reversed edges.
    std::vector<uint32_t> reverseStart(store.size() + 1, 0);
    // Counts go one slot up so that the running sum yields start positions. With edges 0→1, 0→2
    // and 1→2, the counts 0, 0, 1, 2 become 0, 0, 1, 3: state 2's predecessors fill slots 1 and 2.
    for (uint32_t e : edges) ++reverseStart[e + 1];
    for (std::size_t i = 1; i < reverseStart.size(); ++i) reverseStart[i] += reverseStart[i - 1];
    std::vector<uint32_t> reverse(edges.size());
    {
        // A copy, because each write advances its slot while the walk below still needs the
        // original starts.
        std::vector<uint32_t> fill(reverseStart.begin(), reverseStart.end() - 1);
        for (uint32_t from = 0; from < out.expanded; ++from)
            for (uint32_t e = offsets[from]; e < offsets[from + 1]; ++e) reverse[fill[edges[e]]++] = from;
    }
    std::vector<uint8_t> good(store.size(), 0);
    std::vector<uint32_t> queue;
    for (uint32_t i = 0; i < out.expanded; ++i)
        if (wins[i]) {
            good[i] = 1;
            queue.push_back(i);
            ++out.winStates;
        }
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const uint32_t at = queue[q];
        // Two moves may join the same pair of states; the mark keeps a state from being queued
        // twice.
        for (uint32_t e = reverseStart[at]; e < reverseStart[at + 1]; ++e)
            if (!good[reverse[e]]) {
                good[reverse[e]] = 1;
                queue.push_back(reverse[e]);
            }
    }
    for (uint32_t i = 0; i < out.expanded; ++i)
        if (!good[i]) ++out.deadEnds;

    out.peakBytes = store.peakBytes() + Capacity(depth) + Capacity(offsets) + Capacity(edges) +
                    Capacity(wins) + Capacity(reverseStart) + Capacity(reverse) + Capacity(good) +
                    Capacity(queue);
    out.seconds = Since(start);
    return out;
}

}  // namespace ym
