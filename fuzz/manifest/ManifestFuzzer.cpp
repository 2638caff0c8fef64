// The catalogue manifest: any text is either added or refused with a log line; a catalogue
// holding what was added answers lookups by address and label without touching files.
#include <cstdint>
#include <string>

#include "platform/assets/AssetCatalogue.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::Engine engine;
    auto& catalogue = engine.Service<engine::AssetCatalogue>();
    engine::AssetPaths none;
    catalogue.SetPaths(none);
    if (!catalogue.AddManifest(text, "fuzz.json")) return 0;
    for (const engine::AssetEntry& e : catalogue.entries()) {
        if (!catalogue.Find(e.address)) __builtin_trap();
    }
    return 0;
}
