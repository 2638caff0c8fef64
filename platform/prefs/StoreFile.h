#pragma once
#include <cstddef>
#include <string>

namespace engine {

// The file operations under the preference store, each safe against what may be found at the
// store's path: links, FIFOs, devices, folders, huge files, files left by a killed write.
namespace StoreFile {

// Far above any real store; a larger file is not one of ours.
constexpr size_t kMaxBytes = 16u << 20;

enum class ReadResult {
    Read,     // text holds the whole file
    Missing,  // nothing at the path: a first start
    Damaged,  // something is there that is not a readable store file; why says what
};

// Reads path only if it is a regular file (not a link) of at most maxBytes. Never blocks on a
// FIFO and never reads a device.
ReadResult Read(const std::string& path, std::string& text, std::string& why, size_t maxBytes = kMaxBytes);

// Writes text to path through a new temporary file in the same folder (a unique name, created
// exclusively, so a link planted there is never followed), flushed to disk and renamed over
// path. Empty on success, else why (the same words for the same failure, so a caller can tell
// a repeat). A failed write removes its temporary file.
std::string WriteAtomically(const std::string& folder, const std::string& path, const std::string& text);

// Prefix of the temporary files WriteAtomically makes for path.
std::string TemporaryPrefix(const std::string& path);

// Removes temporary files that killed writes left for path. Call only while holding the
// folder's lock, so no other instance is in the middle of a write.
void RemoveStaleTemporaries(const std::string& folder, const std::string& path);

}  // namespace StoreFile
}  // namespace engine
