#include "platform/prefs/PreferenceStore.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The shortest decimal that reads back as the same float, so the file shows 0.7, not
// 0.699999988.
double ShortestDecimal(float f) {
    char buf[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return std::strtod(buf, nullptr);
}

std::string ErrnoText() { return std::strerror(errno); }

// Writes text to path through a temporary file in the same folder. Empty on success, else why.
std::string WriteAtomically(const std::string& folder, const std::string& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create the folder " + folder + " (" + ec.message() + ")";
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temp + " (" + ErrnoText() + ")";
    std::string failure;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0 && failure.empty()) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            failure = "cannot write " + temp + " (" + ErrnoText() + ")";
        else {
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
    if (failure.empty() && ::fsync(fd) != 0) failure = "cannot flush " + temp + " to disk (" + ErrnoText() + ")";
    if (::close(fd) != 0 && failure.empty()) failure = "cannot close " + temp + " (" + ErrnoText() + ")";
    if (failure.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        failure = "cannot rename " + temp + " to " + path + " (" + ErrnoText() + ")";
    if (!failure.empty()) {
        ::unlink(temp.c_str());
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

}  // namespace

PreferenceStore::~PreferenceStore() {
    if (dirty_) Save();
}

void PreferenceStore::Open(const std::string& folder, const std::string& fileName) {
    folder_ = folder;
    path_ = (fs::path(folder) / fileName).string();
    values_.clear();
    dirty_ = false;
    waitForChange_ = false;
    writesBlocked_ = false;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    if (fs::is_directory(path_, ec)) {
        KeepAside("it is a folder, not a file");
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        KeepAside("it cannot be read");
        return;
    }
    std::string error;
    std::map<std::string, Value> read;
    if (!Parse(text, read, error)) {
        KeepAside(error);
        return;
    }
    values_ = std::move(read);
}

void PreferenceStore::KeepAside(const std::string& reason) {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        std::string aside = path_ + ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec) || fs::is_symlink(aside, ec)) continue;
        fs::rename(path_, aside, ec);
        if (!ec) {
            Log::Error("preferences: " + path_ + " is damaged (" + reason + "); kept it as " + aside +
                       " and started from defaults");
            return;
        }
        break;
    }
    // Never write over a file that could not be moved out of the way.
    writesBlocked_ = true;
    Log::Error("preferences: " + path_ + " is damaged (" + reason + ") and cannot be kept aside (" +
               (ec ? ec.message() : std::string("no free name")) +
               "); started from defaults and will not write over it in this session");
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void PreferenceStore::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
    waitForChange_ = false;
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, std::isfinite(value) ? value : 0.0f); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) {
        dirty_ = true;
        waitForChange_ = false;
    }
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
    waitForChange_ = false;
}

bool PreferenceStore::Save() {
    if (!dirty_ || path_.empty()) return true;
    if (writesBlocked_) return false;
    std::string failure = WriteAtomically(folder_, path_, Serialize(values_));
    if (!failure.empty()) {
        // Kept as unsaved: the next change (or shutdown) tries again.
        waitForChange_ = true;
        Log::Error("preferences: the change is not saved yet: " + failure);
        return false;
    }
    dirty_ = false;
    if (afterWrite_) afterWrite_();
    return true;
}

void PreferenceStore::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame && dirty_ && !waitForChange_) Save();
}

std::string PreferenceStore::Serialize(const std::map<std::string, Value>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value))
            doc[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value))
            doc[key] = {{"float", ShortestDecimal(*f)}};
        else
            doc[key] = {{"string", std::get<std::string>(value)}};
    }
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool PreferenceStore::Parse(const std::string& text, std::map<std::string, Value>& out, std::string& error) {
    out.clear();
    if (text.empty()) {
        error = "the file is empty";
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        auto bad = [&](const std::string& what) {
            error = "the key \"" + it.key() + "\" " + what;
            out.clear();
            return false;
        };
        if (!v.is_object() || v.size() != 1) return bad("is not one of {\"int\": n}, {\"float\": x}, {\"string\": s}");
        if (v.contains("int")) {
            const auto& n = v["int"];
            if (!n.is_number_integer()) return bad("holds a non-integer int");
            long long wide = n.is_number_unsigned() && n.get<unsigned long long>() > LLONG_MAX ? LLONG_MAX : n.get<long long>();
            if (wide < INT_MIN || wide > INT_MAX) return bad("holds an int out of range");
            out[it.key()] = static_cast<int>(wide);
        } else if (v.contains("float")) {
            const auto& n = v["float"];
            if (!n.is_number()) return bad("holds a float that is not a number");
            double d = n.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return bad("holds a float out of range");
            out[it.key()] = static_cast<float>(d);
        } else if (v.contains("string")) {
            if (!v["string"].is_string()) return bad("holds a string that is not a string");
            out[it.key()] = v["string"].get<std::string>();
        } else {
            return bad("has an unknown type");
        }
    }
    return true;
}

// --- PlayerPrefs --------------------------------------------------------------------------

namespace {
PreferenceStore* Store() {
    Engine* e = Engine::Current();
    return e ? &e->Service<PreferenceStore>() : nullptr;
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int d) { auto* s = Store(); return s ? s->GetInt(key, d) : d; }
float PlayerPrefs::GetFloat(const std::string& key, float d) { auto* s = Store(); return s ? s->GetFloat(key, d) : d; }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
    auto* s = Store();
    return s ? s->GetString(key, d) : d;
}
void PlayerPrefs::SetInt(const std::string& key, int v) { if (auto* s = Store()) s->SetInt(key, v); }
void PlayerPrefs::SetFloat(const std::string& key, float v) { if (auto* s = Store()) s->SetFloat(key, v); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { if (auto* s = Store()) s->SetString(key, v); }
bool PlayerPrefs::HasKey(const std::string& key) { auto* s = Store(); return s && s->HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { if (auto* s = Store()) s->DeleteKey(key); }
void PlayerPrefs::DeleteAll() { if (auto* s = Store()) s->DeleteAll(); }
void PlayerPrefs::Save() { if (auto* s = Store()) s->Save(); }

}  // namespace engine
