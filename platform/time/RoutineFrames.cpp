#include "platform/time/RoutineFrames.h"

#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PS_ROUTINE_FRAMES_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PS_ROUTINE_FRAMES_ASAN)
#define PS_ROUTINE_FRAMES_ASAN 1
#endif
#ifdef PS_ROUTINE_FRAMES_ASAN
#include <sanitizer/asan_interface.h>
// A kept frame stays poisoned (all but its link), so a use after free is still caught.
#define PS_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PS_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PS_POISON(p, n) ((void)(p), (void)(n))
#define PS_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

thread_local RoutineFrames::FreeFrame* RoutineFrames::free_[kClasses] = {};
thread_local unsigned RoutineFrames::kept_[kClasses] = {};

namespace {
// The size class of a frame, or kClasses when it is too large to keep.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / RoutineFrames::kStep;
}
}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* f = free_[c]) {
        PS_UNPOISON(f, (c + 1) * kStep);
        free_[c] = f->next;
        --kept_[c];
        return f;
    }
    // Every frame of a class has the class's full size, so any kept one fits.
    return ::operator new((c + 1) * kStep);
}

void RoutineFrames::Stock(unsigned perSize) {
    const unsigned target = perSize < kKeptPerClass ? perSize : kKeptPerClass;
    for (std::size_t c = 0; c < kClasses; ++c)
        while (kept_[c] < target) Free(::operator new((c + 1) * kStep), (c + 1) * kStep);
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    if (kept_[c] >= kKeptPerClass) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = free_[c];
    free_[c] = f;
    ++kept_[c];
    PS_POISON(reinterpret_cast<char*>(f) + sizeof(FreeFrame), (c + 1) * kStep - sizeof(FreeFrame));
}

}  // namespace engine
