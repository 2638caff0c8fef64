#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads a whole file with as few reads as its size allows (one, for a regular file), where a
// stream iterator would take it a byte at a time. False when the file cannot be opened or a read
// fails; `out` then holds nothing. Files of unknown size (a pipe) are read in blocks to their end.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
bool ReadFileText(const std::string& path, std::string& out);

}  // namespace engine
