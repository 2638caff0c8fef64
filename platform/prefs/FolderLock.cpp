/*
 * Takes a non-blocking flock on a lock file and keeps the descriptor open while the lock is held.
 */
#include "platform/prefs/FolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

FolderLock::State FolderLock::Acquire(const std::string& lockPath, std::string& why) {
    // Our own earlier lock on the same path would otherwise make this attempt report HeldByOther.
    Release();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "cannot open " + lockPath + " (" + std::strerror(errno) + ")";
        return State::Unavailable;
    }
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        // Saved first, since close may overwrite errno.
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return State::HeldByOther;
        why = "cannot lock " + lockPath + " (" + std::strerror(e) + ")";
        return State::Unavailable;
    }
    fd_ = fd;
    return State::Held;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the last descriptor drops the flock
    // A repeated Release then does nothing, rather than closing a reused descriptor number.
    fd_ = -1;
}

}  // namespace engine
