#include "platform/prefs/StoreWriter.h"

#include "platform/prefs/StoreFile.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

StoreWriter::StoreWriter(Settings settings) : settings_(std::move(settings)) {
    if (!settings_.write) settings_.write = StoreFile::WriteAtomically;
}

StoreWriter::~StoreWriter() {
#ifndef __EMSCRIPTEN__
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();  // the thread writes what waits before it ends
#endif
}

void StoreWriter::SetTarget(const std::string& folder, const std::string& path) {
    Wait();
    std::lock_guard lock(mutex_);
    folder_ = folder;
    path_ = path;
}

std::uint64_t StoreWriter::Hand(std::string& text) {
#ifdef __EMSCRIPTEN__
    const std::uint64_t snapshot = ++handed_;
    Write(text, snapshot);
    return snapshot;
#else
    std::uint64_t snapshot;
    {
        std::lock_guard lock(mutex_);
        waiting_.swap(text);
        hasWaiting_ = true;
        snapshot = ++handed_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return snapshot;
#endif
}

void StoreWriter::Reserve(size_t n) {
    std::lock_guard lock(mutex_);
    waiting_.reserve(n);
    if (!busy_) writing_.reserve(n);
}

void StoreWriter::Wait() {
#ifndef __EMSCRIPTEN__
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !hasWaiting_ && !busy_; });
#endif
}

bool StoreWriter::TakeFinished(std::uint64_t& snapshot, std::string& failure) {
    std::lock_guard lock(mutex_);
    if (finished_ == taken_) return false;
    taken_ = finished_;
    snapshot = finished_;
    failure.assign(failure_);  // into the caller's capacity: nothing to allocate on success
    return true;
}

void StoreWriter::Write(const std::string& text, std::uint64_t snapshot) {
    // folder_ and path_ change only while idle, so reading them unlocked here is safe.
    std::string failure = settings_.write(folder_, path_, text);
    std::lock_guard lock(mutex_);
    finished_ = snapshot;
    failure_.swap(failure);
}

void StoreWriter::Run() {
#ifndef __EMSCRIPTEN__
#ifdef __linux__
    // A save is never more urgent than a frame: waking, the writer does not preempt the main
    // loop, and on a shared core it takes the time the main loop leaves.
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
#endif
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || hasWaiting_; });
        if (!hasWaiting_) return;  // stopped with nothing left to write
        writing_.swap(waiting_);
        hasWaiting_ = false;
        busy_ = true;
        const std::uint64_t snapshot = handed_;
        lock.unlock();
        Write(writing_, snapshot);
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
#endif
}

}  // namespace engine
