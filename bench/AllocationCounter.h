#pragma once
#include <cstdint>

// Counts heap allocations made through operator new in this program.
namespace bench {
uint64_t AllocationCount();

// While tracing is on, every allocation also keeps its call stack (up to a fixed number of
// distinct stacks, in a table made up front, so tracing itself does not allocate).
// PrintAllocationTraces writes each distinct stack with how often it was seen, as
// "file+0xoffset" lines that addr2line -f -C -i -e file can turn into names.
void TraceAllocations(bool on);
void PrintAllocationTraces();
}  // namespace bench
