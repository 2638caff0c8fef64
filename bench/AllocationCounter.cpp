#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PS_ALLOC_COUNTER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PS_ALLOC_COUNTER_ASAN)
#define PS_ALLOC_COUNTER_ASAN 1
#endif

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

__attribute__((noinline)) void Trace() {
    if (!gTracing || gInTrace) return;
    gInTrace = true;
    void* frames[kDepth + 2];
    int depth = backtrace(frames, kDepth + 2) - 2;  // leave out Trace and the allocator entry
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

#ifdef PS_ALLOC_COUNTER_ASAN
// The sanitizer owns malloc: only operator new is counted then.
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
#else
// Every heap allocation goes through the C allocator in the end (operator new included, and
// strdup, fopen, a library's own buffers), so that is where it is counted: these stand in for
// glibc's entry points and hand the work to its own.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    // Growing or moving a block is an allocation; realloc(p, 0) only frees.
    if (size != 0) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
        Trace();
    }
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif
