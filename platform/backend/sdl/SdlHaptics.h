#pragma once
#include <SDL.h>

namespace engine {

// Vibration through SDL's haptics when the machine has a rumble device; otherwise nothing.
class SdlHaptics {
public:
    SdlHaptics() = default;
    ~SdlHaptics();
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Looks for a device once, the first time it is needed.
    void Vibrate(int milliseconds);
    bool available();

private:
    void Open();
    bool tried_ = false;
    bool ownsSubsystem_ = false;
    SDL_Haptic* haptic_ = nullptr;
};

}  // namespace engine
