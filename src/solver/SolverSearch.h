#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/SolverRules.h"
#include "solver/SolverStateStore.h"

namespace ym {

// A search for a shortest win from any state of a level, run a slice at a time: A* over the sends
// with the rules' admissible lower bound, or plain breadth first; both give a shortest win, and a
// search that runs out of states to try proves that none exists. Its work is counted in moves
// tried, so that a caller without threads can spread it over frames with the same budget every
// frame, and a test sees the same slices on every machine. Its memory stays from one search to the
// next, and once reserved no start and no slice allocates.
class SolverSearch {
public:
    enum class Status {
        Running = 0,
        Solved = 1,      // moves() is a shortest win
        Unsolvable = 2,  // every state reachable from the start was searched: no win
        OutOfBound = 3,  // more than the bound's states were met first
    };

    // Keeps a reference: the rules outlive the search.
    explicit SolverSearch(const SolverRules& rules);

    // Makes room for searches of up to `states` states at once, so that no start and no slice of
    // theirs allocates (a growing table of states met would also rehash them all in one go).
    void Reserve(std::size_t states);
    // Forgets the last search and starts one from `state`, which keeps at most `maxStates` states.
    void Start(const uint8_t* state, std::size_t maxStates, bool lowerBound = true);
    // Goes on with the search until it ends or has tried `budget` moves; a state's moves are tried
    // together, so a slice may go over by fewer than one state's moves, and a state without moves
    // counts as one.
    Status Run(std::size_t budget);

    Status status() const { return m_Status; }
    // A shortest win once Solved, else empty.
    const std::vector<SolverRules::Move>& moves() const { return m_Moves; }
    std::size_t statesExplored() const { return m_Explored; }
    std::size_t statesStored() const { return m_Store.size(); }
    // The search's own memory at its height.
    std::size_t peakBytes() const;

private:
    // Every f still open lies within the bound's range above the f being taken, as the bound falls by
    // at most one per move and is at most one per rail; so the stacks' heads form a ring of this size.
    static constexpr std::size_t kRing = 64;

    void Push(uint32_t index, std::size_t f);
    void Unlink(uint32_t index, std::size_t f);
    void Finish(Status status);

    const SolverRules& m_Rules;
    std::size_t m_MaxStates = 0;
    bool m_LowerBound = true;
    Status m_Status = Status::Unsolvable;

    SolverStateStore m_Store;
    std::vector<uint8_t> m_Child;
    std::vector<uint32_t> m_Parent;
    std::vector<uint16_t> m_Via;
    std::vector<uint16_t> m_Depth;
    std::vector<uint8_t> m_Closed;
    // Open states by f = depth + bound, a stack per f taken last in, first out, which goes deep among
    // states of equal f. The stacks are linked through the states (m_Next, m_Prev), which are in one
    // at most, so that a state found shorter moves to its new stack and none grows.
    std::array<uint32_t, kRing> m_Heads{};
    std::vector<uint32_t> m_Next;
    std::vector<uint32_t> m_Prev;
    std::size_t m_Open = 0;  // states in the stacks
    std::size_t m_F = 0;     // the stack being taken

    // The best win met so far: its length, the state it is made from and the last move.
    int m_BestWin = -1;
    uint32_t m_WinParent = SolverStateStore::kNone;
    SolverRules::Move m_WinMove{};
    std::vector<SolverRules::Move> m_Moves;
    std::size_t m_Explored = 0;
};

}  // namespace ym
