#include "solver/Solver.h"

#include <algorithm>
#include <chrono>

#include "solver/SolverStateStore.h"

namespace ym {

namespace {

using Clock = std::chrono::steady_clock;
using Move = SolverRules::Move;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

uint16_t Pack(Move m) {
    return static_cast<uint16_t>(m.from << 8 | m.to);
}
Move Unpack(uint16_t m) {
    return {static_cast<uint8_t>(m >> 8), static_cast<uint8_t>(m & 0xff)};
}

template <class T>
std::size_t Capacity(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

// How often the clock is read.
constexpr std::size_t kClockEvery = 256;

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
    const std::size_t bytes = static_cast<std::size_t>(m_Rules.stateBytes());
    std::vector<uint8_t> buffer(bytes * 2);
    uint8_t* initial = buffer.data();
    uint8_t* child = buffer.data() + bytes;
    m_Rules.Initial(initial);

    SolverStateStore store(m_Rules.stateBytes());
    std::vector<uint32_t> parent;
    std::vector<uint16_t> via;
    std::vector<uint16_t> depth;
    std::vector<uint8_t> closed;
    // Open states by f = depth + bound; each bucket is taken last in, first out, which goes deep
    // among states of equal f.
    std::vector<std::vector<uint32_t>> buckets;
    auto bound = [&](const uint8_t* s) { return options.lowerBound ? m_Rules.LowerBound(s) : 0; };
    auto push = [&](uint32_t index, int f) {
        if (static_cast<std::size_t>(f) >= buckets.size()) buckets.resize(static_cast<std::size_t>(f) + 1);
        buckets[static_cast<std::size_t>(f)].push_back(index);
    };
    auto record = [&](uint32_t from, Move m, int d) {
        parent.push_back(from);
        via.push_back(Pack(m));
        depth.push_back(static_cast<uint16_t>(d));
        closed.push_back(0);
    };
    bool added = false;
    store.Insert(initial, added);
    record(SolverStateStore::kNone, {}, 0);
    push(0, bound(initial));

    // The best win met so far: its length, the state it is made from and the last move.
    int bestWin = -1;
    uint32_t winParent = SolverStateStore::kNone;
    Move winMove{};
    Move moves[SolverRules::kMaxMoves];
    std::size_t queueBytes = 0;

    bool stopped = false;
    for (std::size_t f = 0; f < buckets.size() && !stopped; ++f) {
        // With a consistent bound no state of this f or later can lead to a shorter win.
        if (bestWin >= 0 && static_cast<int>(f) >= bestWin) break;
        while (!buckets[f].empty()) {
            const uint32_t index = buckets[f].back();
            buckets[f].pop_back();
            if (closed[index]) continue;
            closed[index] = 1;
            ++result.statesExplored;
            if (result.statesExplored % kClockEvery == 0 && Since(start) > options.maxSeconds) {
                result.bound = "time";
                stopped = true;
                break;
            }
            const uint8_t* state = store.Get(index);
            const int d = depth[index];
            const int count = m_Rules.Moves(state, moves);
            for (int i = 0; i < count; ++i) {
                const SolverRules::Outcome outcome = m_Rules.Apply(state, moves[i], child);
                if (outcome == SolverRules::Outcome::Lost) continue;
                if (outcome == SolverRules::Outcome::Won) {
                    if (bestWin < 0 || d + 1 < bestWin) {
                        bestWin = d + 1;
                        winParent = index;
                        winMove = moves[i];
                    }
                    continue;
                }
                const uint32_t next = store.Insert(child, added);
                if (added) {
                    record(index, moves[i], d + 1);
                    push(next, d + 1 + bound(child));
                } else if (!closed[next] && depth[next] > d + 1) {
                    parent[next] = index;
                    via[next] = Pack(moves[i]);
                    depth[next] = static_cast<uint16_t>(d + 1);
                    push(next, d + 1 + bound(child));
                }
            }
            if (bestWin >= 0 && bestWin <= static_cast<int>(f)) break;
            if (store.size() > options.maxStates) {
                result.bound = "states";
                stopped = true;
                break;
            }
        }
        queueBytes = std::max(queueBytes, [&] {
            std::size_t b = 0;
            for (const auto& bucket : buckets) b += Capacity(bucket);
            return b;
        }());
    }
    if (stopped) {
        result.status = Result::Status::OutOfBound;
    } else if (bestWin >= 0) {
        result.status = Result::Status::Solved;
        result.moves.push_back(winMove);
        for (uint32_t at = winParent; parent[at] != SolverStateStore::kNone; at = parent[at])
            result.moves.push_back(Unpack(via[at]));
        std::reverse(result.moves.begin(), result.moves.end());
    } else {
        result.status = Result::Status::Unsolvable;
    }

    result.statesStored = store.size();
    result.peakBytes = store.peakBytes() + Capacity(parent) + Capacity(via) + Capacity(depth) +
                       Capacity(closed) + queueBytes;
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
    store.Insert(buffer.data(), added);

    // States are expanded in the order they were found, which is breadth first.
    std::vector<uint16_t> depth{0};
    std::vector<uint32_t> offsets;  // per expanded state: where its successors start in `edges`
    std::vector<uint32_t> edges;
    std::vector<uint8_t> wins;
    Move moves[SolverRules::kMaxMoves];
    out.complete = true;
    for (uint32_t index = 0; index < store.size(); ++index) {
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
                wins.back() = 1;
                if (out.shortest < 0) out.shortest = depth[index] + 1;
            } else {
                const uint32_t next = store.Insert(buffer.data(), added);
                if (added) depth.push_back(static_cast<uint16_t>(depth[index] + 1));
                edges.push_back(next);
            }
        }
    }
    out.expanded = offsets.size();
    offsets.push_back(static_cast<uint32_t>(edges.size()));
    out.states = store.size();

    // Which states can still reach a win: backwards from the winning ones over reversed edges.
    std::vector<uint32_t> reverseStart(store.size() + 1, 0);
    for (uint32_t e : edges) ++reverseStart[e + 1];
    for (std::size_t i = 1; i < reverseStart.size(); ++i) reverseStart[i] += reverseStart[i - 1];
    std::vector<uint32_t> reverse(edges.size());
    {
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
