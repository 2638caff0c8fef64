/*
 * Records, on the root promise of a chain of nested routines, which routine is to be resumed next
 * and what it waits for. Timed waits pass through Begin, while entering or leaving a nested
 * routine clears the wait and sets handoff.
 */
#include "platform/time/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace engine {

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A nested routine hands control back to the one that awaited it, unless an exception
    // ended the chain (the Routines service then frees it).
    if (p.parent && !p.root->failed) {
        p.root->leaf = p.parent;
        p.root->wait = {};
        p.root->handoff = true;
    }
}

void Routine::WaitAwaiter::await_suspend(Handle h) const noexcept {
    detail::WaitState w;
    w.kind = kind;
    // The target is absolute: Seconds{0.5} awaited at time 10 stores 10.5.
    if (const Clock* c = h.promise().root->clock) {
        if (kind == detail::WaitKind::GameTime) w.until = c->time() + seconds;
        if (kind == detail::WaitKind::RealTime) w.until = c->unscaledTime() + seconds;
    }
    Begin(h, w);
}

void Routine::Begin(Handle h, const detail::WaitState& w) {
    promise_type* root = h.promise().root;
    root->wait = w;
    // Set after the copy above, which would otherwise overwrite it.
    root->wait.frame = root->clock ? root->clock->frameCount() : 0;
    root->leaf = h;
}

void Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.parent = parent;
    // Must precede the writes below, as root starts out pointing at the child itself. If A awaits
    // B and B awaits C, C gets A as root.
    child.root = parent.promise().root;
    child.root->leaf = handle_;
    child.root->wait = {};
    child.root->handoff = true;
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Runs before final suspension, where FinalAwaiter reads the flag.
    root->failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an exception");
    }
}

}  // namespace engine
