#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/object/Clock.h"
#include "platform/time/AsyncOperation.h"
#include "platform/time/Coroutine.h"
#include "platform/time/RoutineFrames.h"

namespace engine {

// What a routine can wait for. Every wait but Until lasts at least until the next frame's
// Routines phase, so a routine never runs twice in one frame by accident.
struct NextFrame {};
// Game seconds: they stop while the time scale is 0.
struct Seconds {
    double seconds;
};
// Unscaled seconds: they run on while the game stands still.
struct RealSeconds {
    double seconds;
};
// Checked at once (no wait if already true), then once per frame in the Routines phase.
template <class F>
struct Until {
    explicit Until(F f) : condition(std::move(f)) {}
    F condition;
};

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, Condition, Operation };
struct WaitState {
    WaitKind kind = WaitKind::None;
    int frame = 0;     // the frame in which the wait began
    double until = 0;  // GameTime / RealTime target
    bool (*test)(void*) = nullptr;
    void* context = nullptr;
    const AsyncOperation* op = nullptr;
};
}  // namespace detail

// The return type of a timed routine, a C++20 coroutine run by a component:
//
//     Routine Blink() { while (true) { Toggle(); co_await Seconds{0.5}; } }
//     auto h = StartRoutine(Blink());
//
// A Routine that is never started only frees its frame. `co_await OtherRoutine()` runs the other
// one nested, at once, and goes on when it has finished. Hand a routine its state as parameters
// (they are copied into its frame): a coroutine lambda's captures die with the lambda object.
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // Control passes between nested routines through the Routines service (see handoff), not by
    // one coroutine resuming the next: WebAssembly without tail calls (what browsers run today)
    // cannot compile that transfer, and one way on every platform keeps the tests true for all.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct WaitAwaiter {
        detail::WaitKind kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };

    template <class F>
    struct UntilAwaiter {
        Until<F>* until;
        bool await_ready() { return static_cast<bool>(until->condition()); }
        void await_suspend(Handle h) {
            detail::WaitState w;
            w.kind = detail::WaitKind::Condition;
            w.test = [](void* c) { return static_cast<bool>((*static_cast<F*>(c))()); };
            w.context = &until->condition;
            Begin(h, w);
        }
        void await_resume() const noexcept {}
    };

    struct OperationAwaiter {
        std::shared_ptr<AsyncOperation> keep;  // empty for an operation no shared_ptr owns
        const AsyncOperation* op;
        bool await_ready() const noexcept { return op->isDone(); }
        void await_suspend(Handle h) const noexcept {
            detail::WaitState w;
            w.kind = detail::WaitKind::Operation;
            w.op = op;
            Begin(h, w);
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        promise_type* root = this;
        Handle parent;
        // Kept on the root only: the clock, the innermost suspended routine, what it waits for,
        // and whether an exception ended the whole chain.
        const Clock* clock = nullptr;
        Handle leaf;
        detail::WaitState wait;
        bool failed = false;
        // The leaf changed to a routine that runs now (a nested one started, or finished and
        // handed back to its parent): the service resumes it before the frame goes on.
        bool handoff = false;

        // Frames come from a pool: routines are started all the time in play.
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Free(frame, size); }

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(NextFrame) const noexcept { return {detail::WaitKind::NextFrame, 0}; }
        WaitAwaiter await_transform(Seconds s) const noexcept { return {detail::WaitKind::GameTime, s.seconds}; }
        WaitAwaiter await_transform(RealSeconds s) const noexcept { return {detail::WaitKind::RealTime, s.seconds}; }
        template <class F>
        UntilAwaiter<F> await_transform(Until<F>& u) const noexcept { return {&u}; }
        template <class F>
        UntilAwaiter<F> await_transform(Until<F>&& u) const noexcept { return {&u}; }
        OperationAwaiter await_transform(AsyncOperation& op) const noexcept { return {op.weak_from_this().lock(), &op}; }
        template <class T, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, T>>>
        OperationAwaiter await_transform(const std::shared_ptr<T>& op) const noexcept { return {op, op.get()}; }
        Routine& await_transform(Routine& r) const noexcept { return r; }
        Routine&& await_transform(Routine&& r) const noexcept { return std::move(r); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it nested.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class Routines;
    explicit Routine(Handle h) : handle_(h) {}
    static void Begin(Handle h, const detail::WaitState& w);
    Handle Release() { return std::exchange(handle_, {}); }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

// Names a started routine, for StopRoutine. Empty when the routine did not start or finished
// during its first step.
struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
