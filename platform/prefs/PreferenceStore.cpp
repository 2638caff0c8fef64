#include "platform/prefs/PreferenceStore.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/StoreFile.h"
#include "platform/text/Utf8.h"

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

// A key or value as it may be quoted on the log: JSON-escaped ASCII, so control bytes and bad
// UTF-8 never reach the terminal raw.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

bool IsValidUtf8(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t before = pos;
        char32_t cp = Utf8::Next(text, pos);
        // A real U+FFFD is three bytes; a replaced bad byte advances by one.
        if (cp == 0xFFFD && pos - before != 3) return false;
    }
    return true;
}

std::string ValidUtf8(const std::string& text) { return Utf8::Encode(Utf8::Decode(text)); }

void AppendInt(int value, std::string& out) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%d", value);
    out.append(buf, static_cast<size_t>(n));
}

// The value as the JSON library prints a double: the shortest digits that read back, in plain
// notation for decimal exponents from -4 to 15 (an integral value gets ".0"), else as d.ddde+XX.
void AppendShortestFloat(float f, std::string& out) {
    const double d = ShortestDecimal(f);
    if (d == 0) {
        out += std::signbit(d) ? "-0.0" : "0.0";
        return;
    }
    char sci[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision - 1, d);
        if (std::strtod(sci, nullptr) == d) break;
    }
    // sci is [-]d[.ddd]e<sign><exp>: pull out the digits and the decimal exponent.
    char digits[24];
    int k = 0;
    const char* p = sci;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits[k++] = *p;
    const int exp10 = std::atoi(p + 1);
    const int n = exp10 + 1;  // where the decimal point falls within the digits
    if (k <= n && n <= 15) {
        out.append(digits, static_cast<size_t>(k));
        out.append(static_cast<size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 15) {
        out.append(digits, static_cast<size_t>(n));
        out += '.';
        out.append(digits + n, static_cast<size_t>(k - n));
    } else if (-4 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out.append(digits, static_cast<size_t>(k));
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, static_cast<size_t>(k - 1));
        }
        char e[8];
        const int shown = n - 1;
        int len = std::snprintf(e, sizeof e, "e%c%02d", shown < 0 ? '-' : '+', shown < 0 ? -shown : shown);
        out.append(e, static_cast<size_t>(len));
    }
}

// A JSON string as the library prints it without forcing ASCII: quotes, backslashes and
// control bytes escaped, UTF-8 as it is (what the store holds is valid UTF-8).
void AppendJsonString(const std::string& text, std::string& out) {
    if (!IsValidUtf8(text)) {
        AppendJsonString(ValidUtf8(text), out);
        return;
    }
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += esc;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Largest double that still rounds to a finite float (FLT_MAX plus half its last step, which
// itself rounds up to infinity).
constexpr double kFloatRoundingLimit = 3.4028235677973366e38;

}  // namespace

PreferenceStore::~PreferenceStore() { Save(); }

void PreferenceStore::Open(const std::string& folder, const std::string& fileName) {
    Save();  // what the previous folder still owes, on disk before its lock goes
    lock_.Release();
    folder_ = folder;
    path_ = (fs::path(folder) / fileName).string();
    writer_.SetTarget(folder_, path_);
    handed_ = written_ = 0;
    values_.clear();
    dirty_ = false;
    waitForChange_ = false;
    writesBlocked_ = false;
    readOnly_ = false;
    lastFailure_.clear();

    std::error_code ec;
    fs::create_directories(folder, ec);  // a failure shows when the first write fails
    std::string why;
    switch (lock_.Acquire(path_ + ".lock", why)) {
        case FolderLock::State::Held: StoreFile::RemoveStaleTemporaries(folder_, path_); break;
        case FolderLock::State::HeldByOther:
            readOnly_ = true;
            Log::Warning("preferences: another instance of the game is using " + folder_ +
                         "; this one reads the store but does not save its changes");
            break;
        case FolderLock::State::Unavailable:
            // Without a folder to write in, the first write says so; otherwise say it here.
            if (fs::is_directory(folder_, ec))
                Log::Warning("preferences: " + why + "; a second instance on this folder would not be kept out");
            break;
    }
    Read();
    // Room before play for twice what was read, so the first saves of a run (a level's best, a
    // skin bought) do not allocate either; HandOver grows it if the store outgrows it.
    SerializeInto(values_, text_);
    lastSize_ = text_.size();
    reserved_ = std::max<std::size_t>(8192, 2 * lastSize_ + 512);
    text_.reserve(reserved_);
    writer_.Reserve(reserved_);
}

void PreferenceStore::Read() {
    std::string text, why;
    switch (StoreFile::Read(path_, text, why)) {
        case StoreFile::ReadResult::Missing: return;
        case StoreFile::ReadResult::Damaged: KeepAside(why); return;
        case StoreFile::ReadResult::Read: break;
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
    if (readOnly_) {
        // The owner decides what happens to the file; this instance only reports it.
        Log::Error("preferences: " + path_ + " is damaged (" + reason + "); started from defaults");
        return;
    }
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

void PreferenceStore::Set(const std::string& rawKey, Value value) {
    std::string key = rawKey;
    auto* text = std::get_if<std::string>(&value);
    if (!IsValidUtf8(key) || (text && !IsValidUtf8(*text))) {
        // The file holds UTF-8 only; what is held is what will read back.
        Log::Warning("preferences: the key " + Quoted(rawKey) +
                     (IsValidUtf8(key) ? " gets a string" : "") +
                     " that is not valid UTF-8; each bad byte is stored as U+FFFD");
        key = ValidUtf8(key);
        if (text) *text = ValidUtf8(*text);
    }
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

void PreferenceStore::BeginSandbox() {
    if (sandbox_) return;
    Save();  // what the player changed is on disk before the sandbox starts
    outsideSandbox_ = values_;
    sandbox_ = true;
}

void PreferenceStore::EndSandbox() {
    if (!sandbox_) return;
    values_ = std::move(outsideSandbox_);
    outsideSandbox_.clear();
    sandbox_ = false;
    dirty_ = false;  // the file holds these values already
}

bool PreferenceStore::Save() {
    if (dirty_ && !sandbox_ && !path_.empty() && !writesBlocked_ && !readOnly_) HandOver();
    WaitForWriter();
    if (path_.empty() || sandbox_) return true;
    return !hasUnsavedChanges();
}

void PreferenceStore::WaitForWriter() {
    writer_.Wait();
    TakeOutcome();
}

void PreferenceStore::HandOver() {
    // The buffers go round between here and the writer; each gets room to grow the first time it
    // comes by, so a count that gains a digit or a key that joins in play serialises into what is
    // there.
    if (lastSize_ + lastSize_ / 2 + 256 > reserved_) {
        reserved_ = lastSize_ * 2 + 512;
        writer_.Reserve(reserved_);
    }
    if (text_.capacity() < reserved_) text_.reserve(reserved_);
    SerializeInto(values_, text_);
    lastSize_ = text_.size();
    // A file the reader would refuse must not replace one it accepts.
    if (text_.size() > StoreFile::kMaxBytes) {
        Failed("the store would be " + std::to_string(text_.size()) + " bytes, more than the " +
               std::to_string(StoreFile::kMaxBytes) + " a store file may hold");
        return;
    }
    handed_ = writer_.Hand(text_);
    dirty_ = false;
}

void PreferenceStore::TakeOutcome() {
    std::uint64_t snapshot = 0;
    if (!writer_.TakeFinished(snapshot, outcome_)) return;
    // A failure of a snapshot that a newer one has replaced is settled by the newer one.
    if (snapshot != handed_) return;
    if (!outcome_.empty()) {
        dirty_ = true;  // what is held is newer than the file
        Failed(outcome_);
        return;
    }
    written_ = snapshot;
    if (!lastFailure_.empty()) Log::Info("preferences: saved again in " + path_);
    lastFailure_.clear();
    if (afterWrite_) afterWrite_();
}

void PreferenceStore::Failed(const std::string& failure) {
    // Kept as unsaved: the next change (or Save, or shutdown) tries again.
    waitForChange_ = true;
    if (failure != lastFailure_) Log::Error("preferences: the change is not saved yet: " + failure);
    lastFailure_ = failure;
}

void PreferenceStore::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) return;
    TakeOutcome();
    if (dirty_ && !sandbox_ && !waitForChange_ && !path_.empty() && !writesBlocked_ && !readOnly_) HandOver();
    TakeOutcome();  // a writer without a thread has already written
    // The system may end a game in the background without a word: what it holds goes to disk now.
    const Input* input = engine_.FindService<Input>();
    const bool background = input && input->appPaused();
    if (background && !inBackground_) Save();
    inBackground_ = background;
}

std::string PreferenceStore::Serialize(const std::map<std::string, Value>& values) {
    std::string out;
    SerializeInto(values, out);
    return out;
}

// Writes the text the JSON library would print with an indent of 2, by hand and into out's
// existing capacity, so saving a store whose keys did not change allocates nothing.
void PreferenceStore::SerializeInto(const std::map<std::string, Value>& values, std::string& out) {
    out.clear();
    if (values.empty()) {
        out += "{}\n";
        return;
    }
    out += "{\n";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out += ",\n";
        first = false;
        out += "  ";
        AppendJsonString(key, out);
        out += ": {\n    ";
        if (auto* i = std::get_if<int>(&value)) {
            out += "\"int\": ";
            AppendInt(*i, out);
        } else if (auto* f = std::get_if<float>(&value)) {
            out += "\"float\": ";
            AppendShortestFloat(*f, out);
        } else {
            out += "\"string\": ";
            AppendJsonString(std::get<std::string>(value), out);
        }
        out += "\n  }";
    }
    out += "\n}\n";
}

bool PreferenceStore::Parse(const std::string& text, std::map<std::string, Value>& out, std::string& error) {
    out.clear();
    if (text.empty()) {
        error = "the file is empty";
        return false;
    }
    // The JSON reader stops at a NUL byte as at the end of the text, and the bytes after it
    // would be lost with the next write.
    if (size_t nul = text.find('\0'); nul != std::string::npos) {
        error = "a NUL byte at offset " + std::to_string(nul);
        return false;
    }
    std::string duplicate;
    bool hasDuplicate = false;
    std::set<std::string> seen;
    nlohmann::json::parser_callback_t noteKeys = [&](int depth, nlohmann::json::parse_event_t event,
                                                      nlohmann::json& parsed) {
        if (depth == 1 && event == nlohmann::json::parse_event_t::key && !hasDuplicate &&
            !seen.insert(parsed.get<std::string>()).second) {
            hasDuplicate = true;
            duplicate = parsed.get<std::string>();
        }
        return true;
    };
    nlohmann::json doc = nlohmann::json::parse(text, noteKeys, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (hasDuplicate) {
        // Only one of the two values could be kept.
        error = "the key " + Quoted(duplicate) + " appears twice";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        auto bad = [&](const std::string& what) {
            error = "the key " + Quoted(it.key()) + " " + what;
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
            float f = 0;
            if (!ToStoredFloat(n.get<double>(), f)) return bad("holds a float out of range");
            out[it.key()] = f;
        } else if (v.contains("string")) {
            if (!v["string"].is_string()) return bad("holds a string that is not a string");
            out[it.key()] = v["string"].get<std::string>();
        } else {
            return bad("has an unknown type");
        }
    }
    return true;
}

bool PreferenceStore::ToStoredFloat(double d, float& out) {
    if (!std::isfinite(d) || std::fabs(d) >= kFloatRoundingLimit) return false;
    out = std::fabs(d) > FLT_MAX ? (d > 0 ? FLT_MAX : -FLT_MAX) : static_cast<float>(d);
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
