/*
 * Carries an operation from its start to its callbacks. Add puts it in the running list, OnPhase
 * steps it at the end of each frame until it is done, and RunCompletion then calls its subscribers
 * before it leaves the list. Three flags guide this: started_ prevents a second Add, done_ ends
 * stepping and freezes the progress, and notified_ records that the callbacks were released.
 */
#include "platform/time/AsyncOperation.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    // Tests notified_ rather than done_: between Complete() and the end of the frame, a new
    // callback still queues behind the earlier ones.
    if (notified_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    OnCompleted(std::function<void(AsyncOperation&)>([cb = std::move(callback)](AsyncOperation&) { cb(); }));
}

void AsyncOperation::SetProgress(float p) {
    if (done_) return;
    progress_ = p < 0 ? 0 : (p > 1 ? 1 : p);
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1;
    if (!started_) {
        if (auto self = weak_from_this().lock())
            if (Engine* e = Engine::Current()) e->Service<AsyncOperations>().Add(std::move(self));
    }
}

void AsyncOperation::RunCompletion() {
    if (notified_) return;
    notified_ = true;
    // Moved out first: a callback may subscribe again (that one runs at once).
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) cb(*this);
}

void AsyncOperations::Launch(std::shared_ptr<AsyncOperation> op) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("AsyncOperations::Start: no engine is running; the operation cannot start");
        return;
    }
    e->Service<AsyncOperations>().Add(std::move(op));
}

void AsyncOperations::Add(std::shared_ptr<AsyncOperation> op) {
    if (!op || op->started_) return;
    op->started_ = true;
    running_.push_back(std::move(op));
}

void AsyncOperations::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) return;
    // Operations started by a Step or a callback begin on the next frame.
    size_t count = running_.size();
    bool finished = false;
    // Goes by index because a Step or callback may call Add, and push_back can reallocate the
    // vector.
    for (size_t i = 0; i < count; ++i) {
        // Held here: a callback may drop the last outside reference.
        std::shared_ptr<AsyncOperation> op = running_[i];
        if (!op->done_) op->Step();
        // Tested again after Step, so an operation that completes in it is reported in the same
        // pass.
        if (op->done_) {
            op->RunCompletion();
            finished = true;
        }
    }
    // Removal goes by notified_, not done_: an operation added already complete during the loop
    // lies past count and must stay for the next frame.
    if (finished)
        running_.erase(std::remove_if(running_.begin(), running_.end(),
                                      [](const std::shared_ptr<AsyncOperation>& op) { return op->notified_; }),
                       running_.end());
}

}  // namespace engine
