#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<uint64_t> gAllocations{0};

constexpr int kDepth = 24;
constexpr int kStacks = 256;
struct Stack {
    void* frames[kDepth];
    int depth;
    uint64_t count;
};
Stack gStacks[kStacks];
int gStackCount = 0;
bool gTracing = false;
bool gInTrace = false;  // backtrace may allocate on its first call; that one is not traced

void Trace() {
    if (!gTracing || gInTrace) return;
    gInTrace = true;
    void* frames[kDepth + 2];
    int depth = backtrace(frames, kDepth + 2) - 2;  // leave out Trace and operator new
    if (depth > 0) {
        int i = 0;
        for (; i < gStackCount; ++i)
            if (gStacks[i].depth == depth && std::memcmp(gStacks[i].frames, frames + 2, depth * sizeof(void*)) == 0) break;
        if (i < gStackCount) {
            ++gStacks[i].count;
        } else if (gStackCount < kStacks) {
            Stack& s = gStacks[gStackCount++];
            std::memcpy(s.frames, frames + 2, depth * sizeof(void*));
            s.depth = depth;
            s.count = 1;
        }
    }
    gInTrace = false;
}
}  // namespace

namespace bench {
uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

void TraceAllocations(bool on) {
    if (on) {
        void* warm[1];
        gInTrace = true;
        backtrace(warm, 1);
        gInTrace = false;
    }
    gTracing = on;
}

void PrintAllocationTraces() {
    for (int i = 0; i < gStackCount; ++i) {
        const Stack& s = gStacks[i];
        std::fprintf(stderr, "allocation stack %d, seen %llu times:\n", i, static_cast<unsigned long long>(s.count));
        for (int f = 0; f < s.depth; ++f) {
            Dl_info info{};
            if (dladdr(s.frames[f], &info) && info.dli_fname) {
                // One byte back, so the line is the call and not the instruction after it.
                auto offset = reinterpret_cast<char*>(s.frames[f]) - reinterpret_cast<char*>(info.dli_fbase) - 1;
                std::fprintf(stderr, "  %s+%#lx\n", info.dli_fname, static_cast<unsigned long>(offset));
            } else {
                std::fprintf(stderr, "  ?%p\n", s.frames[f]);
            }
        }
    }
}
}  // namespace bench

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
