#include "platform/backend/web/WebDevice.h"

#include <emscripten.h>

#include "platform/backend/sdl/OpenAddress.h"
#include "platform/backend/sdl/SystemLanguage.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
// clang-format off
EM_JS(void, ps_vibrate, (int ms), {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") navigator.vibrate(ms);
});

// noopener: the new tab gets no handle back to the game's page.
EM_JS(int, ps_open_tab, (const char* url), {
    // With noopener the browser answers null even when the tab opened, so only a refusal
    // that throws counts as a failure.
    try { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); return 1; } catch (e) { return 0; }
});
// clang-format on
}  // namespace

WebDevice::WebDevice(std::string persistentDataPath, std::string languageOverride)
    : Device(std::move(persistentDataPath)),
      language_(languageOverride.empty() ? SystemLanguageFromLocales() : std::move(languageOverride)) {
    // The browser's language list is easy to get wrong in a browser's settings; say what was read.
    Log::Info("System language: " + language_ + (languageOverride.empty() ? " (from the browser)" : " (from the address)"));
}

void WebDevice::Vibrate(int milliseconds) {
    if (milliseconds > 0) ps_vibrate(milliseconds);
}

void WebDevice::Quit() { Log::Info("Quit asked: a page cannot close its tab, so the game goes on"); }

bool WebDevice::OpenAddress(const std::string& url) {
    std::string why;
    // Checked again here: this is the one place an address leaves the game.
    if (!IsOpenableAddress(url, &why)) {
        Log::Warning("Not opening \"" + url + "\": " + why);
        return false;
    }
    if (!ps_open_tab(url.c_str())) {
        Log::Error("The browser refused to open " + url);
        return false;
    }
    Log::Info("Opening " + url + " in a new tab");
    return true;
}

}  // namespace engine
