#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/object/Engine.h"

namespace engine {

// Work that finishes on a later frame (a scene load, an asset load). Derived classes advance in
// Step(), report SetProgress() and finish with Complete(). Everything runs on the main loop: the
// AsyncOperations service calls Step() once per end of frame while the operation runs, and runs
// the completion callbacks in that same phase, once, in subscription order.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool isDone() const { return done_; }
    // 0..1; 1 once done.
    float progress() const { return progress_; }

    // Runs at the end of the frame in which the operation completes. Subscribing after the
    // callbacks have already run calls the new one at once, so a late subscriber is never lost.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    void OnCompleted(std::function<void()> callback);

protected:
    // Called once per end of frame until the operation is done.
    virtual void Step() {}
    void SetProgress(float p);
    // Marks the operation done. An operation owned by a shared_ptr that was never started is
    // handed to the current engine's AsyncOperations here, so its callbacks still run.
    void Complete();

private:
    friend class AsyncOperations;
    void RunCompletion();

    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
    float progress_ = 0;
    bool done_ = false;
    bool notified_ = false;
    bool started_ = false;
};

// Owns the running operations and drives them at the end of every frame.
class AsyncOperations : public EngineService {
public:
    explicit AsyncOperations(Engine&) {}

    // Starts an operation on the current engine; returns it for chaining.
    template <class T>
    static std::shared_ptr<T> Start(std::shared_ptr<T> op) {
        static_assert(std::is_base_of_v<AsyncOperation, T>, "Start needs an AsyncOperation");
        if (op) Launch(op);
        return op;
    }
    void Add(std::shared_ptr<AsyncOperation> op);
    size_t runningCount() const { return running_.size(); }

    int Order() const override { return PhaseOrder::AsyncOperations; }
    void OnPhase(FramePhase phase) override;

private:
    static void Launch(std::shared_ptr<AsyncOperation> op);

    std::vector<std::shared_ptr<AsyncOperation>> running_;
};

}  // namespace engine
