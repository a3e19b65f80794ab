#pragma once

#include <cstdint>

namespace ym::bench {

// Heap allocations made so far by this process: the benchmark executable replaces the global
// operator new and delete with counting ones, so any allocation on a measured path shows up.
uint64_t AllocationCount();

}  // namespace ym::bench
