#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ym {

// The set of states a search has met: fixed-size states packed one after the other in an arena,
// found again through an open-addressing hash table of their indices. Indices count from 0 in the
// order of insertion; a state's bytes never move once stored, so a pointer from Get() stays valid
// while more states are added. Nothing is ever removed.
class SolverStateStore {
public:
    static constexpr uint32_t kNone = 0xffffffffu;

    explicit SolverStateStore(int stateBytes);

    // Forgets every state but keeps the memory, so that the next search allocates nothing until it
    // outgrows this one.
    void Clear();
    // Makes room for `states` states at once, so that the table never grows on the way there (a
    // growth rehashes every state in one go).
    void Reserve(std::size_t states);

    // The index of `state`, which is added when it is new (`added` tells which).
    uint32_t Insert(const uint8_t* state, bool& added);
    // The index of `state`, or kNone.
    uint32_t Find(const uint8_t* state) const;
    const uint8_t* Get(uint32_t index) const {
        return reinterpret_cast<const uint8_t*>(m_Chunks[index >> kChunkBits].get() +
                                                static_cast<std::size_t>(index & kChunkMask) * m_Words);
    }
    std::size_t size() const { return m_Size; }
    // Memory held by the arena and the table now, and at most so far (a table holds its old and its
    // new slots while it grows).
    std::size_t bytes() const;
    std::size_t peakBytes() const { return m_PeakBytes; }

private:
    uint64_t Hash(const uint8_t* state) const;
    uint8_t* Slot(uint32_t index) {
        return reinterpret_cast<uint8_t*>(m_Chunks[index >> kChunkBits].get() +
                                          static_cast<std::size_t>(index & kChunkMask) * m_Words);
    }
    void Resize(std::size_t slots);
    void AddChunk();

    static constexpr uint32_t kChunkBits = 16;
    static constexpr uint32_t kChunkMask = (1u << kChunkBits) - 1;

    std::size_t m_Words;
    std::size_t m_Size = 0;
    std::vector<std::unique_ptr<uint64_t[]>> m_Chunks;
    // Each slot: 0 when free, else the upper half of the state's hash and its index + 1.
    std::vector<uint64_t> m_Table;
    std::size_t m_Mask = 0;
    std::size_t m_PeakBytes = 0;
};

}  // namespace ym
