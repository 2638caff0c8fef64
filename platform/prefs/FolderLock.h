#pragma once
#include <string>

namespace engine {

// An advisory lock (flock) on a lock file, held while the object lives; the kernel drops it
// when the process ends, however it ends, so a killed instance never leaves the folder locked.
// The lock file itself stays: removing it would let two instances lock two different files.
class FolderLock {
public:
    enum class State {
        Held,         // this instance owns the folder
        HeldByOther,  // another live instance owns it
        Unavailable,  // the lock file cannot be opened (why says so); nobody can be kept out
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries once, without waiting. The folder must exist.
    State Acquire(const std::string& lockPath, std::string& why);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
