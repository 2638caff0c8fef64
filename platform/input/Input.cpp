#include "platform/input/Input.h"

namespace engine {

void Input::QueuePress(Vec2 screenPoint) { Queue(PointerEvent::Tap, screenPoint); }

void Input::QueuePointerMove(Vec2 screenPoint) {
    // Only where a run of moves ends matters, so a paused or slow loop does not pile them up.
    if (!queuedPointer_.empty() && queuedPointer_.back().kind == PointerEvent::Move)
        queuedPointer_.back().at = screenPoint;
    else
        Queue(PointerEvent::Move, screenPoint);
}

Input::Taken Input::TakeQueued() {
    Taken taken;
    for (const Queued& e : queuedPointer_)
        if (e.kind == PointerEvent::Tap || e.kind == PointerEvent::Down) {
            taken.pressed = true;
            taken.pressAt = e.at;
        }
    for (bool paused : queuedPause_) taken.pause = taken.pause || paused;
    taken.back = queuedBack_;
    queuedPointer_.clear();
    queuedPause_.clear();
    queuedBack_ = false;
    return taken;
}

void Input::OnPhase(FramePhase phase) {
    if (phase == FramePhase::InputDelivery) {
        Deliver();
        return;
    }
    if (phase != FramePhase::Input) return;
    pressed_ = false;
    released_ = false;
    for (const Queued& e : queuedPointer_) {
        pointer_ = e.at;
        switch (e.kind) {
        case PointerEvent::Tap:
            pressed_ = released_ = true;
            held_ = false;
            pressAt_ = e.at;
            break;
        case PointerEvent::Down:
            pressed_ = held_ = true;
            pressAt_ = e.at;
            break;
        case PointerEvent::Move:
            break;
        case PointerEvent::Up:
            // An up with nothing held (its down was never queued) releases nothing.
            if (held_) released_ = true;
            held_ = false;
            break;
        }
    }
    queuedPointer_.clear();
    consumed_ = false;
    back_ = queuedBack_;
    queuedBack_ = false;
    // Swapped, not copied: neither string allocates once both have held a word.
    text_.clear();
    if (textWanted_) text_.swap(queuedText_);
    queuedText_.clear();
    backspaces_ = textWanted_ ? queuedBackspaces_ : 0;
    enter_ = textWanted_ && queuedEnter_;
    queuedBackspaces_ = 0;
    queuedEnter_ = false;
    // Taken in now; components hear of it once they have started (Deliver).
    pauseChanges_.clear();
    for (bool paused : queuedPause_) {
        if (paused == appPaused_) continue;
        appPaused_ = paused;
        pauseChanges_.push_back(paused);
    }
    queuedPause_.clear();
}

void Input::Deliver() {
    if (pauseChanges_.empty()) return;
    std::vector<bool> changes;
    changes.swap(pauseChanges_);
    for (bool paused : changes) engine_.BroadcastApplicationPause(paused);
    changes.clear();
    if (pauseChanges_.empty()) pauseChanges_.swap(changes);  // keep the storage
}

}  // namespace engine
