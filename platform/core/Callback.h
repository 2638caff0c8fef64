#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Callback;

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
template <class T>
struct IsCallback : std::false_type {};
template <class S>
struct IsCallback<Callback<S>> : std::true_type {};
}  // namespace detail

// A stored call, used like std::function, for the handlers the engine keeps (tween completions,
// delayed calls, animation completions):
//
//     Callback<void()> done = [me, target] { if (auto* m = me.Get()) m->Arrived(target); };
//     if (done) done();
//
// A target of up to kInlineSize bytes (three Refs, or a Ref and a handful of floats) lives inside
// the Callback itself, so making, copying and moving one costs no heap allocation; a larger
// target (or one whose move may throw) gets a heap block of its own, as std::function would give
// it. A caller that wants the guarantee can check it where the lambda is written:
//
//     auto fn = [me, path] { ... };
//     static_assert(engine::Callback<void()>::Fits<decltype(fn)>, "the handler would allocate");
//
// Copying copies the target; moving moves it and leaves the source empty. A null function
// pointer and an empty std::function make an empty Callback. Calling an empty one throws
// std::bad_function_call, as std::function does. The call operator is const and calls the target
// as a non-const lvalue, as std::function does.
template <class R, class... Args>
class Callback<R(Args...)> {
public:
    static constexpr std::size_t kInlineSize = 72;
    static constexpr std::size_t kInlineAlign = alignof(std::max_align_t);

    // Whether a target of type F is kept inline (no heap block).
    template <class F>
    static constexpr bool Fits = sizeof(std::decay_t<F>) <= kInlineSize &&
                                 alignof(std::decay_t<F>) <= kInlineAlign &&
                                 std::is_nothrow_move_constructible_v<std::decay_t<F>>;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}  // NOLINT: implicit, as std::function's
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...>>>
    Callback(F&& f) {  // NOLINT: implicit, so a lambda is passed where a Callback is taken
        Assign<D>(std::forward<F>(f));
    }
    Callback(const Callback& other) {
        if (other.ops_) {
            other.ops_->copy(other.storage_, storage_);
            ops_ = other.ops_;
        }
    }
    Callback(Callback&& other) noexcept { TakeFrom(other); }
    ~Callback() { Reset(); }

    Callback& operator=(const Callback& other) {
        if (this != &other) {
            Callback copy(other);
            Reset();
            TakeFrom(copy);
        }
        return *this;
    }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...>>>
    Callback& operator=(F&& f) {
        Callback next(std::forward<F>(f));
        Reset();
        TakeFrom(next);
        return *this;
    }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const Callback& c, std::nullptr_t) noexcept { return !c; }
    // True when the target lives inside the Callback (false when empty).
    bool storedInline() const noexcept { return ops_ && !ops_->heap; }

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->invoke(storage_, std::forward<Args>(args)...);
    }

    void swap(Callback& other) noexcept {
        Callback held(std::move(other));
        other.TakeFrom(*this);
        TakeFrom(held);
    }

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` holding nothing
        void (*destroy)(void* storage) noexcept;
        bool heap;
    };

    template <class F>
    static R Call(F& f, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(f, std::forward<Args>(args)...);
        else
            return std::invoke(f, std::forward<Args>(args)...);
    }

    // The target in place.
    template <class F>
    struct Inline {
        static F& Get(void* s) noexcept { return *std::launder(static_cast<F*>(s)); }
        static R Invoke(void* s, Args&&... args) { return Call(Get(s), std::forward<Args>(args)...); }
        static void Copy(const void* from, void* to) { ::new (to) F(Get(const_cast<void*>(from))); }
        static void Move(void* from, void* to) noexcept {
            ::new (to) F(std::move(Get(from)));
            Get(from).~F();
        }
        static void Destroy(void* s) noexcept { Get(s).~F(); }
        static constexpr Ops kOps{&Invoke, &Copy, &Move, &Destroy, false};
    };
    // The storage holds a pointer to the target's own heap block.
    template <class F>
    struct Boxed {
        static F*& Get(void* s) noexcept { return *std::launder(static_cast<F**>(s)); }
        static R Invoke(void* s, Args&&... args) { return Call(*Get(s), std::forward<Args>(args)...); }
        static void Copy(const void* from, void* to) { ::new (to) F*(new F(*Get(const_cast<void*>(from)))); }
        static void Move(void* from, void* to) noexcept { ::new (to) F*(Get(from)); }
        static void Destroy(void* s) noexcept { delete Get(s); }
        static constexpr Ops kOps{&Invoke, &Copy, &Move, &Destroy, true};
    };

    template <class D, class F>
    void Assign(F&& f) {
        static_assert(std::is_copy_constructible_v<D>, "a Callback copies its target, so the target must be copyable");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (f == nullptr) return;
        } else if constexpr (detail::IsStdFunction<D>::value || detail::IsCallback<D>::value) {
            if (!f) return;
        }
        if constexpr (Fits<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &Inline<D>::kOps;
        } else {
            auto box = std::make_unique<D>(std::forward<F>(f));
            ::new (static_cast<void*>(storage_)) D*(box.release());
            ops_ = &Boxed<D>::kOps;
        }
    }
    void TakeFrom(Callback& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void Reset() noexcept {
        if (const Ops* ops = std::exchange(ops_, nullptr)) ops->destroy(storage_);
    }

    alignas(kInlineAlign) mutable unsigned char storage_[kInlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
