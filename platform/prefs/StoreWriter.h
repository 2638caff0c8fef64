#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace engine {

// Writes the preference store's file off the main loop, so no frame waits on the disk. The main
// loop hands over a finished snapshot of the file text; one thread writes it through
// StoreFile::WriteAtomically (temporary file, flush, rename), so a kill at any instant leaves
// the old file or a new one, whole. A snapshot handed over while an older one is still waiting
// replaces it: only the newest is worth the disk's time. Buffers are swapped, never copied, so
// a routine hand-over allocates nothing once the buffers have grown.
//
// The web build has no threads: a hand-over writes at once (to the page's memory file system,
// which the browser syncs on its own).
class StoreWriter {
public:
    struct Settings {
        // Puts text at path: empty on success, else why not. Tests stand in a disk of their own.
        std::function<std::string(const std::string& folder, const std::string& path, const std::string& text)> write;
    };
    // Without a write of its own the writer goes through StoreFile::WriteAtomically.
    explicit StoreWriter(Settings settings = {});
    // Waits for what was handed over, then ends the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Where the following snapshots go. Waits for the writer first, so no write is left
    // half-way between two targets.
    void SetTarget(const std::string& folder, const std::string& path);

    // Takes text as the newest snapshot (text gets back a spare buffer to fill next time) and
    // returns its number, counting from 1.
    std::uint64_t Hand(std::string& text);

    // Returns once every snapshot handed over has been written or replaced.
    void Wait();
    // Room for a snapshot of n bytes in the buffers the writer hands back (the one being written
    // only while idle), so a later Hand gets back a buffer that needs no growing.
    void Reserve(size_t n);

    // The newest write finished since the last call: true with its snapshot number and why it
    // failed (empty when the file was written). False when no write finished since.
    bool TakeFinished(std::uint64_t& snapshot, std::string& failure);

private:
    void Run();
    void Write(const std::string& text, std::uint64_t snapshot);

    Settings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;  // the thread: a snapshot waits, or stop
    std::condition_variable idle_;  // Wait: nothing waits and nothing is being written
    std::string folder_, path_;     // changed only while idle
    std::string waiting_;           // the newest snapshot not yet taken by the thread
    std::string writing_;           // the one being written (the thread's own)
    bool hasWaiting_ = false;
    bool busy_ = false;
    bool stop_ = false;
    std::uint64_t handed_ = 0;
    std::uint64_t finished_ = 0;  // the snapshot of the newest finished write
    std::uint64_t taken_ = 0;     // the finished write TakeFinished last reported
    std::string failure_;         // why that write failed, empty when it did not
#ifndef __EMSCRIPTEN__
    std::thread thread_;  // started with the first hand-over
#endif
};

}  // namespace engine
