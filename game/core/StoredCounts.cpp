/*
 * Reads whole-number counts from the preference store through one checked path, and adds to a
 * count without overflow. Each getter passes Read its key, fallback and allowed range; a missing
 * entry gives the fallback silently, while one of the wrong type or out of range is also logged
 * and overwritten.
 */
#include "game/core/StoredCounts.h"

#include <string>
#include <variant>

#include "game/core/PreferenceKeys.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

int32_t StoredCounts::Coins() { return Read(PreferenceKeys::Coins, 0, 0, INT32_MAX); }

int32_t StoredCounts::HighScore() { return Read(PreferenceKeys::HighScore, 0, 0, INT32_MAX); }

int32_t StoredCounts::Level() { return Read(PreferenceKeys::Level, 1, 1, kMaxLevel); }

int32_t StoredCounts::Equipped() { return Read(PreferenceKeys::Equipped, 0, 0, kSkinCount - 1); }

// Summed in 64 bits, so INT32_MAX + 1 is seen as too large and gives top instead of wrapping.
// There is no floor at zero: a negative result comes back as it is.
int32_t StoredCounts::Grown(int32_t count, int32_t by, int32_t top) {
    const int64_t next = static_cast<int64_t>(count) + by;
    if (next > top) return top;
    if (next < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(next);
}

int32_t StoredCounts::Read(const char* key, int32_t fallback, int32_t lowest, int32_t highest) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return fallback;
    auto& store = e->Service<engine::PreferenceStore>();
    const auto& values = store.values();
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    std::string what;
    if (const int* v = std::get_if<int>(&it->second)) {
        if (*v >= lowest && *v <= highest) return *v;
        what = "holds " + std::to_string(*v) + ", outside " + std::to_string(lowest) + " to " + std::to_string(highest);
    } else {
        what = std::holds_alternative<float>(it->second) ? "holds a float, not a whole number"
                                                          : "holds a string, not a whole number";
    }
    engine::Log::Warning(std::string("stored \"") + key + "\" " + what + ", a value the game never writes: it is read as " +
                         std::to_string(fallback) + " and stored so; the rest of the store is kept");
    // Storing the fallback lets the next read find a valid entry and not warn again, which holds
    // only if the fallback itself lies within lowest to highest.
    store.SetInt(key, fallback);
    return fallback;
}
