/*
 * Settles the reported language once, at construction, and passes addresses on to the desktop's
 * opener.
 */
#include "platform/backend/sdl/SdlDevice.h"

#include "platform/backend/sdl/OpenAddress.h"
#include "platform/backend/sdl/SystemLanguage.h"

namespace engine {

// A non-empty override skips the locale lookup entirely.
SdlDevice::SdlDevice(std::string persistentDataPath, std::string languageOverride)
    : Device(std::move(persistentDataPath)),
      language_(languageOverride.empty() ? SystemLanguageFromLocales() : std::move(languageOverride)) {}

bool SdlDevice::OpenAddress(const std::string& url) { return OpenAddressWithDesktop(url); }

}  // namespace engine
