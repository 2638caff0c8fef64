/*
 * Finds a rumble device on first use and keeps it open until destruction; Vibrate and available
 * share the one search in Open.
 */
#include "platform/backend/sdl/SdlHaptics.h"

#include <string>

#include "platform/core/Log.h"

namespace engine {

SdlHaptics::~SdlHaptics() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Open() {
    // Set before anything can fail, so a fruitless search is not repeated on later calls.
    tried_ = true;
    if (!SDL_WasInit(SDL_INIT_HAPTIC)) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
        ownsSubsystem_ = true;
    }
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // A device whose rumble cannot be set up is closed again and the search goes on.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
        else SDL_HapticClose(h);
    }
    if (haptic_) Log::Info(std::string("Vibration: ") + (SDL_HapticName(0) ? SDL_HapticName(0) : "rumble device"));
}

bool SdlHaptics::available() {
    if (!tried_) Open();
    return haptic_ != nullptr;
}

void SdlHaptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0 || !available()) return;
    SDL_HapticRumblePlay(haptic_, 0.75f, static_cast<Uint32>(milliseconds));
}

}  // namespace engine
