/*
 * Starts the workers in the constructor; a job goes from TrySubmit through one locked queue to a
 * worker that wakes for it, and the destructor lets the queue run dry before joining.
 */
#include "server/ReplayPool.h"

namespace server {

ReplayPool::ReplayPool(int workers, int queueLimit) : limit_(static_cast<size_t>(queueLimit)) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

ReplayPool::~ReplayPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool ReplayPool::TrySubmit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || jobs_.size() >= limit_) return false;
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
    return true;
}

size_t ReplayPool::waiting() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void ReplayPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // An empty queue here means stopping_ is set; while jobs remain, workers keep taking
            // them even after shutdown has begun.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so submitters and other workers are not held up by a long
        // job.
        job();
    }
}

}  // namespace server
