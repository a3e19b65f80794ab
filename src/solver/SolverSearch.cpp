/*
 * Looks for a shortest win by best-first search over packed states, in slices that each pick up
 * where the last one stopped. Start comes first: it stores the given state as index 0 and files it
 * in the bucket of its f. Run takes open states from the lowest bucket, applies their moves and
 * files children that are new or reached by a shorter way. m_Parent, m_Via, m_Depth and m_Closed
 * run parallel to the store's indices, and Finish follows the first two back from the win to list
 * its moves.
 */
#include "solver/SolverSearch.h"

#include <algorithm>

namespace ym {

namespace {

using Move = SolverRules::Move;

// The high byte holds from and the low byte to: a move from 3 to 5 becomes 3 * 256 + 5 = 773,
// which Unpack splits into 3 and 5 again.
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

}  // namespace

SolverSearch::SolverSearch(const SolverRules& rules)
    : m_Rules(rules), m_Store(rules.stateBytes()), m_Child(static_cast<std::size_t>(rules.stateBytes())) {}

void SolverSearch::Reserve(std::size_t states) {
    // A search may meet one state's moves more than its bound before it stops.
    const std::size_t most = states + SolverRules::kMaxMoves;
    m_Store.Reserve(most);
    m_Parent.reserve(most);
    m_Via.reserve(most);
    m_Depth.reserve(most);
    m_Closed.reserve(most);
}

void SolverSearch::Start(const uint8_t* state, std::size_t maxStates, bool lowerBound) {
    m_MaxStates = maxStates;
    m_LowerBound = lowerBound;
    m_Store.Clear();
    m_Parent.clear();
    m_Via.clear();
    m_Depth.clear();
    m_Closed.clear();
    // Emptied one by one, since clearing m_Buckets itself would free the memory that the buckets
    // keep for the next search.
    for (std::vector<uint32_t>& bucket : m_Buckets) bucket.clear();
    m_F = 0;
    m_BestWin = -1;
    m_WinParent = SolverStateStore::kNone;
    m_Moves.clear();
    m_Explored = 0;
    m_Status = Status::Running;

    bool added = false;
    m_Store.Insert(state, added);
    m_Parent.push_back(SolverStateStore::kNone);
    m_Via.push_back(0);
    m_Depth.push_back(0);
    m_Closed.push_back(0);
    // With a bound of 7 the search opens in bucket 7, and Run steps over the empty buckets 0 to 6
    // without charging the budget.
    const std::size_t f = m_LowerBound ? static_cast<std::size_t>(m_Rules.LowerBound(state)) : 0;
    if (f >= m_Buckets.size()) m_Buckets.resize(f + 1);
    m_Buckets[f].push_back(0);
}

SolverSearch::Status SolverSearch::Run(std::size_t budget) {
    if (m_Status != Status::Running) return m_Status;
    Move moves[SolverRules::kMaxMoves];
    std::size_t spent = 0;
    auto push = [&](uint32_t index, int f) {
        if (static_cast<std::size_t>(f) >= m_Buckets.size())
            m_Buckets.resize(static_cast<std::size_t>(f) + 1);
        m_Buckets[static_cast<std::size_t>(f)].push_back(index);
    };
    while (spent < budget) {
        // With a consistent bound no state of this f or later can lead to a shorter win.
        if (m_BestWin >= 0 && static_cast<int>(m_F) >= m_BestWin) break;
        if (m_F >= m_Buckets.size()) break;
        std::vector<uint32_t>& bucket = m_Buckets[m_F];
        // A consistent bound puts children in this bucket or a later one, so once empty it is
        // finished with.
        if (bucket.empty()) {
            std::size_t queue = 0;
            for (const auto& b : m_Buckets) queue += Capacity(b);
            m_QueueBytes = std::max(m_QueueBytes, queue);
            ++m_F;
            continue;
        }
        const uint32_t index = bucket.back();
        bucket.pop_back();
        // A state reached again by a shorter way has two entries. The one taken first closes it;
        // the stale one is dropped here, uncounted.
        if (m_Closed[index]) continue;
        m_Closed[index] = 1;
        ++m_Explored;
        const uint8_t* state = m_Store.Get(index);
        const int d = m_Depth[index];
        const int count = m_Rules.Moves(state, moves);
        spent += static_cast<std::size_t>(std::max(count, 1));
        for (int i = 0; i < count; ++i) {
            const SolverRules::Outcome outcome = m_Rules.Apply(state, moves[i], m_Child.data());
            if (outcome == SolverRules::Outcome::Lost) continue;
            if (outcome == SolverRules::Outcome::Won) {
                // The won state is not stored, just its parent and last move. A win of 5 met at f
                // = 4 stays a candidate until m_F reaches 5.
                if (m_BestWin < 0 || d + 1 < m_BestWin) {
                    m_BestWin = d + 1;
                    m_WinParent = index;
                    m_WinMove = moves[i];
                }
                continue;
            }
            bool added = false;
            const uint32_t next = m_Store.Insert(m_Child.data(), added);
            const int f = d + 1 + (m_LowerBound ? m_Rules.LowerBound(m_Child.data()) : 0);
            if (added) {
                // One push to each array for each new index, or the arrays would slip out of step
                // with the store.
                m_Parent.push_back(index);
                m_Via.push_back(Pack(moves[i]));
                m_Depth.push_back(static_cast<uint16_t>(d + 1));
                m_Closed.push_back(0);
                push(next, f);
            } else if (!m_Closed[next] && m_Depth[next] > d + 1) {
                // Rerouting is for open states: under a consistent bound a closed one was already
                // taken at its least depth.
                m_Parent[next] = index;
                m_Via[next] = Pack(moves[i]);
                m_Depth[next] = static_cast<uint16_t>(d + 1);
                push(next, f);
            }
        }
        // Tested before the limit on states, so that a win already proven shortest counts even if
        // this state's children went over it.
        if (m_BestWin >= 0 && m_BestWin <= static_cast<int>(m_F)) break;
        if (m_Store.size() > m_MaxStates) {
            Finish(Status::OutOfBound);
            return m_Status;
        }
    }
    // A slice that merely used up its budget meets neither case below and leaves the status at
    // Running.
    const bool exhausted = m_F >= m_Buckets.size();
    if (m_BestWin >= 0 && (exhausted || static_cast<int>(m_F) >= m_BestWin)) {
        Finish(Status::Solved);
    } else if (exhausted) {
        Finish(Status::Unsolvable);
    }
    return m_Status;
}

void SolverSearch::Finish(Status status) {
    m_Status = status;
    if (status != Status::Solved) return;
    // Collected from the last move back to the start, whose parent is kNone and whose m_Via is a
    // filler, then reversed.
    m_Moves.push_back(m_WinMove);
    for (uint32_t at = m_WinParent; m_Parent[at] != SolverStateStore::kNone; at = m_Parent[at])
        m_Moves.push_back(Unpack(m_Via[at]));
    std::reverse(m_Moves.begin(), m_Moves.end());
}

std::size_t SolverSearch::peakBytes() const {
    return m_Store.peakBytes() + Capacity(m_Parent) + Capacity(m_Via) + Capacity(m_Depth) +
           Capacity(m_Closed) + m_QueueBytes + Capacity(m_Child);
}

}  // namespace ym
