/*
 * Gives a test a real directory on disk that lives as long as a local object, and resolves
 * relative names against it for both paths and writes.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh folder for one test, removed after it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ps-test-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs the string's own buffer, and pattern then
        // holds the real name.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // With an error_code, a failed removal does not throw out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path p = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        Write(relative, std::string(bytes.begin(), bytes.end()));
    }

private:
    std::string path_;
};
