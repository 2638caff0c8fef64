#pragma once
#include <string>

#include "platform/device/Device.h"

namespace engine {

// The browser as the game's device: vibration through navigator.vibrate where the browser has
// it (phones; a no-op elsewhere), the language from the browser's preferred languages, and
// addresses opened in a new tab (only http and https reach it: Device::OpenURL checks first).
class WebDevice : public Device {
public:
    // languageOverride: a language name to report instead of the browser's (empty: the browser's).
    WebDevice(std::string persistentDataPath, std::string languageOverride = {});

    void Vibrate(int milliseconds) override;
    std::string SystemLanguage() const override { return language_; }
    // A page cannot close its own tab: the game goes on, and the log says why.
    void Quit() override;

protected:
    bool OpenAddress(const std::string& url) override;

private:
    std::string language_;
};

}  // namespace engine
