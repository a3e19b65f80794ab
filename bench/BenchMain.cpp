#include <benchmark/benchmark.h>

// The one main of the benchmark executable; benchmark files only register benchmarks.
BENCHMARK_MAIN();
