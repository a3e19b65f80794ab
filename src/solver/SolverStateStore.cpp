/*
 * Keeps distinct states in fixed chunks and finds them by hash, with linear probing from the slot
 * that the hash's low bits name. The table holds indices, not states, so growing it moves entries
 * while the state bytes stay put. Insert, Reserve and Resize also record the greatest memory use.
 */
#include "solver/SolverStateStore.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace ym {

// States are hashed in whole 8-byte words, hence the multiple of 8. The table's size must stay a
// power of two for m_Mask to wrap a slot.
SolverStateStore::SolverStateStore(int stateBytes) : m_Words(static_cast<std::size_t>(stateBytes) / 8) {
    assert(stateBytes > 0 && stateBytes % 8 == 0);
    m_Table.assign(1u << 12, 0);
    m_Mask = m_Table.size() - 1;
    m_PeakBytes = bytes();
}

uint64_t SolverStateStore::Hash(const uint8_t* state) const {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (std::size_t i = 0; i < m_Words; ++i) {
        uint64_t w;
        std::memcpy(&w, state + i * 8, 8);
        h = (h ^ w) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 29);
}

// Bytes are compared only when the hash's upper halves agree. The loop ends because at least half
// of the slots are free.
uint32_t SolverStateStore::Find(const uint8_t* state) const {
    const uint64_t h = Hash(state);
    const uint64_t tag = h & 0xffffffff00000000ull;
    for (std::size_t slot = h & m_Mask;; slot = (slot + 1) & m_Mask) {
        const uint64_t entry = m_Table[slot];
        if (entry == 0) return kNone;
        if ((entry & 0xffffffff00000000ull) != tag) continue;
        const uint32_t index = static_cast<uint32_t>(entry) - 1;
        if (std::memcmp(Get(index), state, m_Words * 8) == 0) return index;
    }
}

uint32_t SolverStateStore::Insert(const uint8_t* state, bool& added) {
    added = false;
    const uint64_t h = Hash(state);
    const uint64_t tag = h & 0xffffffff00000000ull;
    std::size_t slot = h & m_Mask;
    for (;; slot = (slot + 1) & m_Mask) {
        const uint64_t entry = m_Table[slot];
        if (entry == 0) break;
        if ((entry & 0xffffffff00000000ull) != tag) continue;
        const uint32_t index = static_cast<uint32_t>(entry) - 1;
        if (std::memcmp(Get(index), state, m_Words * 8) == 0) return index;
    }
    const uint32_t index = static_cast<uint32_t>(m_Size);
    // Keeps the stored index + 1 within the entry's lower 32 bits and clear of 0, which marks a
    // free slot.
    assert(index < kNone - 1);
    // Index 65536 is the first to need a second chunk. After Clear the old chunks are still there
    // and are filled again.
    if ((index >> kChunkBits) >= m_Chunks.size()) AddChunk();
    std::memcpy(Slot(index), state, m_Words * 8);
    ++m_Size;
    m_Table[slot] = tag | (static_cast<uint64_t>(index) + 1);
    added = true;
    // At most half full, so that probes stay short.
    if (m_Size * 2 > m_Table.size()) Resize(m_Table.size() * 2);
    if (bytes() > m_PeakBytes) m_PeakBytes = bytes();
    return index;
}

// Pointers from Get() before this call will see other states once new ones are inserted.
void SolverStateStore::Clear() {
    m_Size = 0;
    std::fill(m_Table.begin(), m_Table.end(), 0);
}

void SolverStateStore::Reserve(std::size_t states) {
    std::size_t slots = m_Table.size();
    while (states * 2 > slots) slots *= 2;
    if (slots > m_Table.size()) Resize(slots);
    // Rounds up to whole chunks: 65536 states need one, 65537 need two.
    const std::size_t chunks = (states + kChunkMask) >> kChunkBits;
    while (m_Chunks.size() < chunks) AddChunk();
    if (bytes() > m_PeakBytes) m_PeakBytes = bytes();
}

void SolverStateStore::AddChunk() {
    // Left uninitialised, as every slot is written before it is read (not make_unique, which would
    // zero a chunk; the browser build's library has no make_unique_for_overwrite).
    m_Chunks.emplace_back(new uint64_t[static_cast<std::size_t>(kChunkMask + 1) * m_Words]);
}

void SolverStateStore::Resize(std::size_t slots) {
    std::vector<uint64_t> table(slots, 0);
    if (const std::size_t during = bytes() + table.size() * 8; during > m_PeakBytes) m_PeakBytes = during;
    const std::size_t mask = table.size() - 1;
    for (uint64_t entry : m_Table) {
        if (entry == 0) continue;
        // An entry keeps just the upper half of its hash, while the new slot comes from the low
        // bits, so the hash is worked out again. The states are known to differ, so no bytes are
        // compared.
        const uint64_t h = Hash(Get(static_cast<uint32_t>(entry) - 1));
        std::size_t slot = h & mask;
        while (table[slot] != 0) slot = (slot + 1) & mask;
        table[slot] = entry;
    }
    m_Table.swap(table);
    m_Mask = mask;
}

std::size_t SolverStateStore::bytes() const {
    return m_Chunks.size() * static_cast<std::size_t>(kChunkMask + 1) * m_Words * 8 + m_Table.size() * 8;
}

}  // namespace ym
