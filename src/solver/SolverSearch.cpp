/*
 * Runs the search in slices over states that m_Store keeps once each; a state's index there also
 * addresses the parallel arrays for parent, move, depth, closed flag and stack links. Start places
 * the first state in the stack of its f, then Run takes states from the lowest f upwards, plays
 * their moves and pushes or shifts the children. Finish walks the parents back to spell out the
 * win. Start has to come before Run: until then the status is Unsolvable and Run returns at once.
 */
#include "solver/SolverSearch.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace ym {

namespace {

using Move = SolverRules::Move;

// The source goes in the high byte and the target in the low one: 2 to 5 becomes 0x0205.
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

constexpr uint32_t kNone = SolverStateStore::kNone;
// Depths are kept in 16 bits, so no win is longer.
constexpr std::size_t kLongestWin = std::size_t{std::numeric_limits<uint16_t>::max()} + 1;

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
    m_Next.reserve(most);
    m_Prev.reserve(most);
    // The win is spelled out in the slice that finds it.
    m_Moves.reserve(std::min(most, kLongestWin));
}

void SolverSearch::Start(const uint8_t* state, std::size_t maxStates, bool lowerBound) {
    m_MaxStates = maxStates;
    m_LowerBound = lowerBound;
    m_Store.Clear();
    m_Parent.clear();
    m_Via.clear();
    m_Depth.clear();
    m_Closed.clear();
    m_Next.clear();
    m_Prev.clear();
    m_Heads.fill(kNone);
    m_Open = 0;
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
    m_Next.push_back(kNone);
    m_Prev.push_back(kNone);
    Push(0, m_LowerBound ? static_cast<std::size_t>(m_Rules.LowerBound(state)) : 0);
}

void SolverSearch::Push(uint32_t index, std::size_t f) {
    // A child's f is its parent's plus one plus the rise of the bound, which is at most the bound
    // itself: one per block of railcars, so one per rail at most.
    static_assert(SolverRules::kMaxSidings * SolverRules::kMaxRailsPerSiding + 2 <= kRing);
    assert(f >= m_F && f - m_F < kRing);
    // Open f values span less than the ring, so a slot holds one f at a time: with m_F at 10, f 67
    // takes slot 3, which f 3 has already left.
    uint32_t& head = m_Heads[f % kRing];
    m_Next[index] = head;
    m_Prev[index] = kNone;
    if (head != kNone) m_Prev[head] = index;
    head = index;
    ++m_Open;
}

// `f` must be the value the state was pushed with, since it names the head to move on when the
// state is on top. The state's own links stay stale until Push overwrites them.
void SolverSearch::Unlink(uint32_t index, std::size_t f) {
    const uint32_t next = m_Next[index];
    const uint32_t prev = m_Prev[index];
    if (prev == kNone)
        m_Heads[f % kRing] = next;
    else
        m_Next[prev] = next;
    if (next != kNone) m_Prev[next] = prev;
    --m_Open;
}

SolverSearch::Status SolverSearch::Run(std::size_t budget) {
    if (m_Status != Status::Running) return m_Status;
    Move moves[SolverRules::kMaxMoves];
    std::size_t spent = 0;
    bool exhausted = false;
    while (spent < budget) {
        // With a consistent bound no state of this f or later can lead to a shorter win.
        if (m_BestWin >= 0 && static_cast<int>(m_F) >= m_BestWin) break;
        if (m_Open == 0) {
            exhausted = true;
            break;
        }
        const uint32_t index = m_Heads[m_F % kRing];
        // Stepping over an empty stack costs no budget, and it ends because some open state lies
        // less than one ring ahead.
        if (index == kNone) {
            ++m_F;
            continue;
        }
        Unlink(index, m_F);
        m_Closed[index] = 1;
        ++m_Explored;
        // The pointer stays good through the inserts below, as stored states never move.
        const uint8_t* state = m_Store.Get(index);
        const int d = m_Depth[index];
        const int count = m_Rules.Moves(state, moves);
        spent += static_cast<std::size_t>(std::max(count, 1));
        for (int i = 0; i < count; ++i) {
            const SolverRules::Outcome outcome = m_Rules.Apply(state, moves[i], m_Child.data());
            if (outcome == SolverRules::Outcome::Lost) continue;
            if (outcome == SolverRules::Outcome::Won) {
                // A win is only a candidate here. Breadth first, a state of depth 3 may give a win
                // of 4 while m_F is 3; the search goes on until m_F reaches 4 or no state is open.
                if (m_BestWin < 0 || d + 1 < m_BestWin) {
                    m_BestWin = d + 1;
                    m_WinParent = index;
                    m_WinMove = moves[i];
                }
                continue;
            }
            bool added = false;
            const uint32_t next = m_Store.Insert(m_Child.data(), added);
            const std::size_t bound =
                m_LowerBound ? static_cast<std::size_t>(m_Rules.LowerBound(m_Child.data())) : 0;
            const std::size_t f = static_cast<std::size_t>(d) + 1 + bound;
            if (added) {
                m_Parent.push_back(index);
                m_Via.push_back(Pack(moves[i]));
                m_Depth.push_back(static_cast<uint16_t>(d + 1));
                m_Closed.push_back(0);
                m_Next.push_back(kNone);
                m_Prev.push_back(kNone);
                Push(next, f);
            } else if (!m_Closed[next] && m_Depth[next] > d + 1) {
                // Still open, in the stack of its longer way's f.
                Unlink(next, m_Depth[next] + bound);
                m_Parent[next] = index;
                m_Via[next] = Pack(moves[i]);
                m_Depth[next] = static_cast<uint16_t>(d + 1);
                Push(next, f);
            }
        }
        // Tested before the state limit, so a win proved by this very state counts even when its
        // children passed the limit.
        if (m_BestWin >= 0 && m_BestWin <= static_cast<int>(m_F)) break;
        if (m_Store.size() > m_MaxStates) {
            Finish(Status::OutOfBound);
            return m_Status;
        }
    }
    // If neither branch applies, the budget ran out: the status stays Running and the next call
    // resumes from the members.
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
    m_Moves.push_back(m_WinMove);
    // The start state has no parent and ends the walk, so its placeholder move is never read. The
    // moves come out last first, hence the reversal.
    for (uint32_t at = m_WinParent; m_Parent[at] != kNone; at = m_Parent[at])
        m_Moves.push_back(Unpack(m_Via[at]));
    std::reverse(m_Moves.begin(), m_Moves.end());
}

std::size_t SolverSearch::peakBytes() const {
    return m_Store.peakBytes() + Capacity(m_Parent) + Capacity(m_Via) + Capacity(m_Depth) +
           Capacity(m_Closed) + Capacity(m_Next) + Capacity(m_Prev) + sizeof(m_Heads) + Capacity(m_Child) +
           Capacity(m_Moves);
}

}  // namespace ym
