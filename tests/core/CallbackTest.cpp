#include "platform/core/Callback.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

using namespace engine;

namespace {

struct Counts {
    int made = 0;  // constructed in any way
    int copies = 0;
    int destroyed = 0;
    int live() const { return made - destroyed; }
};

// A capture that counts what happens to it; Pad makes it as large as a test needs.
template <size_t Pad>
struct Probe {
    explicit Probe(Counts* c) : counts(c) { ++counts->made; }
    Probe(const Probe& o) : counts(o.counts) {
        ++counts->made;
        ++counts->copies;
    }
    Probe(Probe&& o) noexcept : counts(o.counts) { ++counts->made; }
    Probe& operator=(const Probe&) = delete;
    ~Probe() { ++counts->destroyed; }
    Counts* counts;
    std::array<char, Pad> pad{};
};

using Small = Probe<8>;
using Large = Probe<200>;

template <class P>
Callback<int(int)> Make(Counts* c, int base) {
    return [p = P(c), base](int x) {
        (void)p;
        return base + x;
    };
}

template <class P>
void CopiesMovesAndDestroysOnce(bool expectInline) {
    Counts c;
    {
        Callback<int(int)> a = Make<P>(&c, 10);
        ASSERT_TRUE(a);
        EXPECT_EQ(a.storedInline(), expectInline);
        EXPECT_EQ(a(1), 11);
        EXPECT_EQ(c.live(), 1);

        Callback<int(int)> b = a;  // a copy of the capture
        EXPECT_EQ(c.copies, 1);
        EXPECT_EQ(c.live(), 2);
        EXPECT_EQ(b(2), 12);

        Callback<int(int)> m = std::move(a);  // moves, never copies
        EXPECT_FALSE(a);
        EXPECT_EQ(c.copies, 1);
        EXPECT_EQ(c.live(), 2);
        EXPECT_EQ(m(3), 13);

        b = m;  // the old capture of b goes, a copy of m's comes
        EXPECT_EQ(c.copies, 2);
        EXPECT_EQ(c.live(), 2);
        b = Make<P>(&c, 20);
        EXPECT_EQ(b(0), 20);
        EXPECT_EQ(c.live(), 2);

        m = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(m(0), 20);
        EXPECT_EQ(c.live(), 1);

        m.swap(a);
        EXPECT_FALSE(m);
        EXPECT_EQ(a(5), 25);
        EXPECT_EQ(c.live(), 1);

        a = nullptr;
        EXPECT_FALSE(a);
        EXPECT_EQ(c.live(), 0);
        a = Make<P>(&c, 30);
    }
    EXPECT_EQ(c.live(), 0);  // every capture made was destroyed, none twice
    EXPECT_GT(c.made, 0);
}

TEST(Callback, SmallTargetsLiveInsideLargeOnesOnTheHeap) {
    static_assert(Callback<void()>::Fits<Small>);
    static_assert(!Callback<void()>::Fits<Large>);
    CopiesMovesAndDestroysOnce<Small>(true);
    CopiesMovesAndDestroysOnce<Large>(false);
}

TEST(Callback, TheHandlersThisGameWritesFitInline) {
    // Three Refs, or a Ref and a few floats, as the tween and animation handlers capture.
    Ref<SceneObject> a, b, c;
    auto three = [a, b, c] { (void)a, (void)b, (void)c; };
    float x = 1, y = 2, z = 3, w = 4;
    auto mixed = [a, x, y, z, w](float u) { (void)a, (void)(x + y + z + w + u); };
    static_assert(Callback<void()>::Fits<decltype(three)>);
    static_assert(Callback<void(float)>::Fits<decltype(mixed)>);
    static_assert(Callback<void()>::Fits<std::function<void()>>);
    Callback<void()> held = three;
    EXPECT_TRUE(held.storedInline());
}

struct ThrowingMove {
    ThrowingMove() = default;
    ThrowingMove(const ThrowingMove&) = default;
    ThrowingMove(ThrowingMove&&) noexcept(false) {}
    void operator()() const {}
};

TEST(Callback, ATargetWhoseMoveMayThrowIsBoxed) {
    // Moving a Callback never throws, so such a target cannot move with it.
    static_assert(!Callback<void()>::Fits<ThrowingMove>);
    Callback<void()> f = ThrowingMove{};
    EXPECT_FALSE(f.storedInline());
    Callback<void()> g = std::move(f);
    EXPECT_TRUE(g);
    g();
}

void Nothing() {}

TEST(Callback, EmptyFromEveryKindOfNothing) {
    void (*none)() = nullptr;
    std::function<void()> emptyFunction;
    struct Case {
        const char* what;
        Callback<void()> callback;
    };
    Case cases[] = {
        {"default", Callback<void()>{}},
        {"nullptr", nullptr},
        {"null function pointer", none},
        {"empty std::function", emptyFunction},
        {"empty Callback moved from", [] {
             Callback<void()> from = [] {};
             Callback<void()> to = std::move(from);
             return from;
         }()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.callback);
        EXPECT_TRUE(c.callback == nullptr);
        EXPECT_FALSE(c.callback.storedInline());
        EXPECT_THROW(c.callback(), std::bad_function_call);
        Callback<void()> copy = c.callback;
        EXPECT_FALSE(copy);
    }
    Callback<void()> plain = &Nothing;
    EXPECT_TRUE(plain);
    EXPECT_TRUE(plain != nullptr);
    plain();
}

TEST(Callback, ArgumentsAndResultsPassAsDeclared) {
    // A reference argument reaches the target as the same object; a move-only argument moves.
    Callback<void(int&)> bump = [](int& v) { v += 2; };
    int v = 1;
    bump(v);
    EXPECT_EQ(v, 3);

    Callback<size_t(std::unique_ptr<std::string>)> take = [](std::unique_ptr<std::string> s) { return s->size(); };
    EXPECT_EQ(take(std::make_unique<std::string>("four")), 4u);

    // A target that returns something is usable where nothing is expected.
    Callback<void()> discard = [] { return 7; };
    discard();

    // The target keeps its state between calls (and a copy has its own).
    Callback<int()> counter = [n = 0]() mutable { return ++n; };
    EXPECT_EQ(counter(), 1);
    Callback<int()> other = counter;
    EXPECT_EQ(counter(), 2);
    EXPECT_EQ(other(), 2);
    EXPECT_EQ(other(), 3);
}

TEST(Callback, ReplacingItselfFromInsideItsOwnCallIsSafeOnceMovedOut) {
    // The pattern the engine's dispatchers use: move the handler out, run it, and the handler
    // may install a new one in the emptied place.
    Counts c;
    Callback<void()> slot;
    slot = [p = Small(&c), &slot] {
        (void)p;
        slot = [] {};
    };
    Callback<void()> running = std::move(slot);
    running();
    EXPECT_TRUE(slot);
    running = nullptr;
    EXPECT_EQ(c.live(), 0);
}

}  // namespace
