#include "platform/prefs/StoreFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::StoreFile {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int e) { return std::strerror(e); }

std::string FolderOf(const std::string& path) {
    fs::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

}  // namespace

ReadResult Read(const std::string& path, std::string& text, std::string& why, size_t maxBytes) {
    text.clear();
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for ever. O_NOFOLLOW: a
    // link is not our file (a save replaces it with a file, so what it points to would go
    // stale without a word).
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int e = errno;
        // ENOTDIR: part of the folder's path is a file, so no store can be there; the first
        // write says what is wrong.
        if (e == ENOENT || e == ENOTDIR) return ReadResult::Missing;
        struct stat link {};
        if (e == ELOOP && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            why = "it is a link, not a file";
        } else {
            why = "it cannot be read (" + ErrnoText(e) + ")";
        }
        return ReadResult::Damaged;
    }
    struct stat st {};
    ReadResult result = ReadResult::Damaged;
    if (::fstat(fd, &st) != 0) {
        why = "it cannot be read (" + ErrnoText(errno) + ")";
    } else if (S_ISDIR(st.st_mode)) {
        why = "it is a folder, not a file";
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = "it is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        // Read up to one byte past the cap, so a file that grows while it is read is caught.
        std::vector<char> buf(64 * 1024);
        result = ReadResult::Read;
        while (true) {
            ssize_t n = ::read(fd, buf.data(), buf.size());
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0) {
                why = "it cannot be read (" + ErrnoText(errno) + ")";
                result = ReadResult::Damaged;
                break;
            }
            if (n == 0) break;
            text.append(buf.data(), static_cast<size_t>(n));
            if (text.size() > maxBytes) {
                why = "it is larger than " + std::to_string(maxBytes) + " bytes";
                result = ReadResult::Damaged;
                break;
            }
        }
    }
    ::close(fd);
    if (result != ReadResult::Read) text.clear();
    return result;
}

std::string TemporaryPrefix(const std::string& path) { return path + ".tmp-"; }

std::string WriteAtomically(const std::string& folder, const std::string& path, const std::string& text) {
    // mkstemp: a fresh name opened with O_CREAT|O_EXCL, so a planted link is never followed
    // and two writers never share a temporary file. The name is built on the stack, and the
    // folder made only when it is missing, so a routine save allocates nothing.
    char stackTemp[1024];
    std::string longTemp;
    char* temp = stackTemp;
    const std::string_view suffix = ".tmp-XXXXXX";
    if (path.size() + suffix.size() < sizeof stackTemp) {
        std::memcpy(stackTemp, path.data(), path.size());
        std::memcpy(stackTemp + path.size(), suffix.data(), suffix.size());
        stackTemp[path.size() + suffix.size()] = '\0';
    } else {
        longTemp = TemporaryPrefix(path) + "XXXXXX";
        temp = longTemp.data();
    }
    const size_t templateStart = std::strlen(temp) - 6;
    int fd = ::mkostemp(temp, O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return "cannot create the folder " + folder + " (" + ec.message() + ")";
        std::memcpy(temp + templateStart, "XXXXXX", 6);  // mkstemp leaves the template undefined on failure
        fd = ::mkostemp(temp, O_CLOEXEC);
    }
    if (fd < 0) return "cannot create a temporary file beside " + path + " (" + ErrnoText(errno) + ")";
    std::string failure;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0 && failure.empty()) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = "cannot write a temporary file beside " + path + " (" + ErrnoText(n < 0 ? errno : ENOSPC) + ")";
        } else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (failure.empty() && ::fsync(fd) != 0) failure = "cannot flush a temporary file beside " + path + " to disk (" + ErrnoText(errno) + ")";
    if (::close(fd) != 0 && failure.empty()) failure = "cannot close a temporary file beside " + path + " (" + ErrnoText(errno) + ")";
    if (failure.empty() && ::rename(temp, path.c_str()) != 0)
        failure = "cannot rename a temporary file to " + path + " (" + ErrnoText(errno) + ")";
    if (!failure.empty()) {
        ::unlink(temp);
        return failure;
    }
    // The rename itself reaches the disk with the folder.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& path) {
    const std::string prefix = fs::path(TemporaryPrefix(path)).filename().string();
    // The fixed name older versions wrote.
    const std::string old = fs::path(path).filename().string() + ".tmp";
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? FolderOf(path) : folder, ec);
    if (ec) return;
    std::vector<fs::path> stale;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (name == old || (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0))
            stale.push_back(it->path());
    }
    // unlink removes a link itself, never what it points to; a folder on the name is left alone.
    for (const fs::path& p : stale) ::unlink(p.c_str());
}

}  // namespace engine::StoreFile
