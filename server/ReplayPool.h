#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// Worker threads that run jobs (replays) from a bounded queue. The HTTP threads only hand jobs
// in and wait; the workers are the only threads that start replays.
class ReplayPool {
public:
    ReplayPool(int workers, int queueLimit);
    ~ReplayPool();  // finishes the jobs queued, then joins
    ReplayPool(const ReplayPool&) = delete;
    ReplayPool& operator=(const ReplayPool&) = delete;

    // Queues a job. False, and the job is not run, when queueLimit jobs are already waiting.
    bool TrySubmit(std::function<void()> job);
    // Jobs waiting (not yet taken by a worker).
    size_t waiting() const;
    int workers() const { return static_cast<int>(threads_.size()); }

private:
    void Work();

    const size_t limit_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server
