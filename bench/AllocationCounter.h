#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

// Counts heap allocations in this program: every malloc, calloc, realloc that allocates and
// aligned allocation, so operator new and C code alike (only operator new under AddressSanitizer,
// which owns malloc).
namespace bench {
uint64_t AllocationCount();

// While tracing is on, every allocation also keeps its call stack (up to a fixed number of
// distinct stacks, in a table made up front, so tracing itself does not allocate).
// PrintAllocationTraces writes each distinct stack with how often it was seen, as
// "file+0xoffset" lines that addr2line -f -C -i -e file can turn into names.
void TraceAllocations(bool on);
void PrintAllocationTraces();

// The benchmark loop of a frame: runs `frame` once per iteration and reports the heap
// allocations per frame as the counter "allocs_per_frame".
template <class Frame>
void CountFrames(benchmark::State& state, Frame&& frame) {
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCount();
        frame();
        allocations += AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations) / double(state.iterations()));
}
}  // namespace bench
