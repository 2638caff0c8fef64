#pragma once
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/event/HandlerList.h"
#include "platform/object/Object.h"

namespace engine {

// A list of handlers raised together:
//
//     static Event<eGameState> GAME_STATE_CHANGED;
//     GAME_STATE_CHANGED.Subscribe(this, &Hud::OnStateChanged);
//     GAME_STATE_CHANGED.Raise(eGameState::playing);
//     GAME_STATE_CHANGED.Unsubscribe(this, &Hud::OnStateChanged);
//
// A handler is an object and one of its member functions (or a plain function), so the same
// handler can be named again to remove it. Raising runs the handlers in subscription order;
// subscribing twice runs twice; unsubscribing removes one occurrence (the latest). The list is
// replaced, never edited, on a change, so a change made while raising counts from the next
// raise and raising never allocates. A handler whose engine object (a component) has been
// destroyed is skipped and dropped, never called. Events are meant to be class-wide statics:
// an Event needs no engine and is safe to destroy at program exit.
template <class... Args>
class Event {
public:
    constexpr Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T, class M>
    void Subscribe(T* object, M method) {
        if (object) Add(MakeMember(object, method));
    }
    template <class T, class M>
    void Unsubscribe(T* object, M method) {
        if (object) Remove(MakeMember(object, method));
    }
    void Subscribe(void (*fn)(Args...)) {
        if (fn) Add(MakeFree(fn));
    }
    void Unsubscribe(void (*fn)(Args...)) {
        if (fn) Remove(MakeFree(fn));
    }

    // Runs every handler subscribed before this call.
    void Raise(const Args&... args) const {
        handlers_.Raise([&](const Handler& h) { h.call(h, args...); });
    }
    void Invoke(const Args&... args) const { Raise(args...); }

    // Live handlers, counting repeats.
    size_t count() const { return handlers_.liveCount(); }
    void Clear() { handlers_.Clear(); }

private:
    struct Handler;
    using Caller = void (*)(const Handler&, const Args&...);
    // Big enough for any member-function pointer of the platforms we build for.
    static constexpr size_t kMethodSize = 2 * sizeof(void*);

    struct Handler {
        Caller call = nullptr;  // one per object type and method type: part of the identity
        void* object = nullptr;
        void (*fn)(Args...) = nullptr;
        unsigned char method[kMethodSize] = {};
        std::shared_ptr<LifeToken> life;  // set when the object is an engine object

        bool Same(const Handler& o) const {
            return call == o.call && object == o.object && fn == o.fn &&
                   std::memcmp(method, o.method, kMethodSize) == 0;
        }
    };

    template <class T, class M>
    static Handler MakeMember(T* object, M method) {
        static_assert(std::is_member_function_pointer_v<M>, "Subscribe needs a member function");
        static_assert(std::is_invocable_v<M, T*, const Args&...>, "the handler does not take the event's arguments");
        static_assert(sizeof(M) <= kMethodSize, "member-function pointer too large");
        Handler h;
        h.object = static_cast<void*>(const_cast<std::remove_const_t<T>*>(object));
        std::memcpy(h.method, &method, sizeof(M));
        h.call = [](const Handler& self, const Args&... args) {
            M m;
            std::memcpy(&m, self.method, sizeof(M));
            (static_cast<T*>(self.object)->*m)(args...);
        };
        if constexpr (std::is_base_of_v<Object, T>) h.life = object->Life();
        return h;
    }
    static Handler MakeFree(void (*fn)(Args...)) {
        Handler h;
        h.fn = fn;
        h.call = [](const Handler& self, const Args&... args) { self.fn(args...); };
        return h;
    }

    void Add(Handler h) { handlers_.Add(std::move(h)); }
    void Remove(const Handler& h) {
        handlers_.RemoveLast([&](const Handler& e) { return e.Same(h); });
    }

    HandlerList<Handler> handlers_;
};

}  // namespace engine
