#pragma once
#include <string>

#include "platform/backend/sdl/SdlHaptics.h"
#include "platform/device/Device.h"

namespace engine {

// The desktop as the game's device: rumble through SDL's haptics when there is a device, the
// language from the system's preferred locales, addresses opened with xdg-open.
class SdlDevice : public Device {
public:
    // languageOverride: a language name to report instead of the system's (empty: the system's).
    SdlDevice(std::string persistentDataPath, std::string languageOverride = {});

    void Vibrate(int milliseconds) override { haptics_.Vibrate(milliseconds); }
    std::string SystemLanguage() const override { return language_; }

protected:
    bool OpenAddress(const std::string& url) override;

private:
    SdlHaptics haptics_;
    std::string language_;
};

}  // namespace engine
