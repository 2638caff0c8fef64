#pragma once
#include <cstddef>

namespace engine {

// Where the frames of timed routines live. A routine started on every enable, or one that
// starts the next of a chain, would otherwise cost a heap allocation each time: freed frames
// are kept by size (in steps of 64 bytes, up to 1 KB, at most 64 of each size per thread) and
// handed out again. Larger frames go to the heap as usual.
class RoutineFrames {
public:
    static void* Allocate(std::size_t size);
    // size is the one the frame was allocated with.
    static void Free(void* frame, std::size_t size) noexcept;
    // Fills every size's shelf on this thread up to `perSize` frames (at most kKeptPerClass), so
    // that play's first routines of each size, and a crowded moment's, find one kept.
    static void Stock(unsigned perSize);

    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 16;
    static constexpr unsigned kKeptPerClass = 64;
    // What the engine's routine service stocks when it is made.
    static constexpr unsigned kStockedPerClass = 16;

private:
    struct FreeFrame {
        FreeFrame* next;
    };
    // Per thread, so no lock is needed; trivially destroyed, so a frame freed late in the
    // program's exit still finds its list.
    static thread_local FreeFrame* free_[kClasses];
    static thread_local unsigned kept_[kClasses];
};

}  // namespace engine
