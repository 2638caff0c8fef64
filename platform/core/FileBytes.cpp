/*
 * Loads a whole file into a byte vector or a string through one template, which sizes the buffer
 * up front and trims it to what arrived.
 */
#include "platform/core/FileBytes.h"

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace engine {

namespace {

template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out) {
    out.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    struct stat st {};
    size_t expected = 0;
    if (fstat(fileno(file.get()), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        expected = static_cast<size_t>(st.st_size);
    // One read of the size the file has; a file that grew since is read on in blocks.
    size_t have = 0;
    // The spare byte lets the first read fall short and so show the end: a 100-byte file gets 101
    // bytes, reads 100 and stops without doubling.
    out.resize(expected > 0 ? expected + 1 : 64 * 1024);
    for (;;) {
        const size_t got = std::fread(out.data() + have, 1, out.size() - have, file.get());
        have += got;
        if (have < out.size()) break;
        out.resize(out.size() * 2);
    }
    // A short read means either end of file or an error; only ferror tells them apart.
    const bool failed = std::ferror(file.get()) != 0;
    out.resize(failed ? 0 : have);
    return !failed;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) { return ReadInto(path, out); }
bool ReadFileText(const std::string& path, std::string& out) { return ReadInto(path, out); }

}  // namespace engine
