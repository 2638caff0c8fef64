#pragma once
#include <cstdint>

// Counts heap allocations made through operator new in this program.
namespace bench {
uint64_t AllocationCount();
}
