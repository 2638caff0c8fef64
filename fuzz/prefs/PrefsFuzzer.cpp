// The preference store's file reader, and its write-read round trip.
//  - Any bytes as a store file: refused with a reason, or read into values that write out
//    and read back as exactly the same values.
//  - Any values set through the store (keys and strings of any bytes, any int, any float bit
//    pattern) write out and read back exactly as the store holds them: what it can save, it
//    can load.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

using engine::PreferenceStore;
using Values = std::map<std::string, PreferenceStore::Value>;

bool SameBits(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

void RoundTrip(const Values& values) {
    std::string text = PreferenceStore::Serialize(values);
    Values back;
    std::string error;
    if (!PreferenceStore::Parse(text, back, error)) std::abort();
    if (back.size() != values.size()) std::abort();
    auto b = back.cbegin();
    for (auto a = values.cbegin(); a != values.cend(); ++a, ++b)
        if (a->first != b->first || !SameBits(a->second, b->second)) std::abort();
}

// Values from bytes, set through the store as the game sets them:
// [type][key length][key bytes][payload]...
const Values& ValuesFrom(const uint8_t* data, size_t size) {
    static engine::Engine* engine = [] {
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        return new engine::Engine();
    }();
    PreferenceStore& store = engine->Service<PreferenceStore>();  // never opened: memory only
    store.DeleteAll();
    size_t p = 0;
    auto take = [&](size_t n) {
        std::string s(reinterpret_cast<const char*>(data + p), std::min(n, size - p));
        p += s.size();
        return s;
    };
    while (p + 2 <= size) {
        uint8_t type = data[p++] % 3;
        size_t keyLength = data[p++] % 32;
        std::string key = take(keyLength);
        if (type == 0) {
            std::string raw = take(4);
            raw.resize(4, '\0');
            int32_t v;
            std::memcpy(&v, raw.data(), 4);
            store.SetInt(key, v);
        } else if (type == 1) {
            std::string raw = take(4);
            raw.resize(4, '\0');
            float v;
            std::memcpy(&v, raw.data(), 4);
            store.SetFloat(key, v);
        } else {
            size_t length = p < size ? data[p++] : 0;
            store.SetString(key, take(length));
        }
    }
    return store.values();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) {
        RoundTrip(ValuesFrom(data + 1, size - 1));
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Values read;
    std::string error;
    if (!PreferenceStore::Parse(text, read, error)) {
        if (error.empty() || !read.empty()) std::abort();
        return 0;
    }
    RoundTrip(read);
    return 0;
}
