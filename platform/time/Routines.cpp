#include "platform/time/Routines.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

namespace {
// Sums of fixed steps miss round targets by a hair; a wait of 1 s at 60 fps lasts 60 frames.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Routines::~Routines() {
    for (Entry& e : entries_)
        if (e.root) e.root.destroy();
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    SceneObject* o = owner.gameObject();
    if (!o || !o->activeInHierarchy()) {
        Log::Warning("StartRoutine: object '" + (o ? o->name() : std::string("?")) +
                     "' is inactive, so the routine does not start");
        return {};
    }
    Routine::Handle h = routine.Release();
    h.promise().clock = &engine_.clock();
    h.promise().leaf = h;
    uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    entries_.push_back(Entry{h, &owner, id});
    Resume(entries_.size() - 1);
    return IsRunning(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

void Routines::Resume(size_t index) {
    entries_[index].running = true;
    // Runs the chain until it waits: a nested routine that starts, or ends and gives control
    // back to its parent, comes back here with the next one to run. By index each time: the
    // routine may have started others, which can move the entries.
    while (true) {
        Entry& e = entries_[index];
        Routine::promise_type& root = e.root.promise();
        root.handoff = false;
        root.leaf.resume();
        Entry& after = entries_[index];
        if (after.stopped || after.root.done() || !after.root.promise().handoff || after.root.promise().failed) break;
    }
    Entry& e = entries_[index];
    e.running = false;
    if (e.stopped || e.root.done() || e.root.promise().failed) Finish(index);
}

void Routines::Finish(size_t index) {
    Entry& e = entries_[index];
    Routine::Handle h = e.root;
    e.root = {};
    e.stopped = true;
    // Last: freeing the frame runs its locals' destructors, which may start or stop routines.
    if (h) h.destroy();
}

void Routines::StopAt(size_t index) {
    Entry& e = entries_[index];
    if (!e.root) return;
    if (e.running) {
        e.stopped = true;
        return;
    }
    Finish(index);
}

void Routines::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == handle.id) {
            StopAt(i);
            return;
        }
}

void Routines::StopAll(const Component& owner) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].root && entries_[i].owner == &owner) StopAt(i);
}

bool Routines::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (const Entry& e : entries_)
        if (e.id == handle.id) return e.root && !e.stopped;
    return false;
}

size_t Routines::runningCount() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        if (e.root && !e.stopped) ++n;
    return n;
}

void Routines::Invoke(Component& owner, Callback<void()> fn, float delay, float period) {
    if (!fn) return;
    const Clock& c = engine_.clock();
    std::unique_ptr<Call> call;
    if (!spareCalls_.empty()) {
        call = std::move(spareCalls_.back());
        spareCalls_.pop_back();
    } else {
        call = std::make_unique<Call>();
    }
    call->fn = std::move(fn);
    call->dead = false;
    call->owner = &owner;
    call->due = c.time() + std::max(0.0f, delay);
    call->period = std::max(0.0f, period);
    call->frame = c.frameCount();
    calls_.push_back(std::move(call));
}

void Routines::CancelInvoke(const Component& owner) {
    for (auto& c : calls_)
        if (c->owner == &owner) c->dead = true;
}

bool Routines::IsInvoking(const Component& owner) const {
    for (const auto& c : calls_)
        if (!c->dead && c->owner == &owner) return true;
    return false;
}

bool Routines::Ready(const detail::WaitState& w) const {
    const Clock& c = engine_.clock();
    if (w.kind == detail::WaitKind::None) return true;
    if (c.frameCount() <= w.frame) return false;
    switch (w.kind) {
        case detail::WaitKind::NextFrame: return true;
        case detail::WaitKind::GameTime: return c.time() + kTimeSlack >= w.until;
        case detail::WaitKind::RealTime: return c.unscaledTime() + kTimeSlack >= w.until;
        case detail::WaitKind::Condition: return w.test(w.context);
        case detail::WaitKind::Operation: return w.op->isDone();
        case detail::WaitKind::None: break;
    }
    return true;
}

void Routines::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Routines) return;
    // Routines started during this pass began their waits this frame; they are not due yet.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.root || e.running || !Ready(e.root.promise().wait)) continue;
        Resume(i);
    }

    const Clock& clock = engine_.clock();
    count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
        Call* c = calls_[i].get();
        if (c->dead || clock.frameCount() <= c->frame || clock.time() + kTimeSlack < c->due) continue;
        if (c->period > 0) {
            // At most once a frame; the cadence keeps to the first due time.
            c->due += c->period;
            c->frame = clock.frameCount();
        } else {
            c->dead = true;
        }
        c->fn();
    }

    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.root; }),
                   entries_.end());
    // Finished calls give their boxes back; their captures are let go after the list is
    // whole again, as letting go may run code that schedules more.
    const size_t spareFrom = spareCalls_.size();
    size_t kept = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i]->dead)
            spareCalls_.push_back(std::move(calls_[i]));
        else if (kept++ != i)
            calls_[kept - 1] = std::move(calls_[i]);
    }
    calls_.resize(kept);
    for (size_t i = spareFrom; i < spareCalls_.size(); ++i) {
        Callback<void()> gone = std::move(spareCalls_[i]->fn);
    }
}

void Routines::OnObjectDeactivated(SceneObject& object) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].root && entries_[i].owner->gameObject() == &object) StopAt(i);
}

void Routines::OnObjectParked(SceneObject& object) {
    OnObjectDeactivated(object);
    for (const auto& c : object.components()) CancelInvoke(*c);
}

void Routines::OnComponentDestroyed(Component& component) {
    StopAll(component);
    CancelInvoke(component);
}

}  // namespace engine
