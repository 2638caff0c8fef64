/*
 * Keeps a short queue of rendered sound ahead of SDL's playback. Open readies the device and
 * settles the rate; repeated Pump calls then measure what is still queued, have the source render
 * the shortfall and queue it. Close undoes Open and may be called twice, so Open and the
 * destructor both rely on it.
 */
#include "platform/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace engine {

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(int preferredRate) {
    Close();
    // Audio already initialised elsewhere is left running by Close, as ownsSubsystem_ stays false.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("No sound device (") + SDL_GetError() + "): the game runs silent");
            return false;
        }
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = preferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::Warning(std::string("No sound device (") + SDL_GetError() + "): the game runs silent");
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    // SDL may settle on another rate than asked, but converts format and channels itself.
    rate_ = have.freq;
    Log::Info("Sound: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + ", " +
              std::to_string(rate_) + " Hz");
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
}

void SdlAudio::Pump() {
    if (device_ == 0 || !source_) return;
    const int bytesPerFrame = kChannels * static_cast<int>(sizeof(float));
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / bytesPerFrame;
    const int target = static_cast<int>(kLeadSeconds * rate_);
    // At 44100 Hz the target is 3307 frames; with 2000 still queued, 1307 are rendered.
    const int frames = target - queued;
    if (frames <= 0) return;
    // Zeroed first, so frames the source leaves untouched are silent.
    buffer_.assign(static_cast<size_t>(frames) * kChannels, 0.0f);
    source_(buffer_.data(), frames);
    for (float& s : buffer_) s = std::clamp(s, -1.0f, 1.0f);
    if (SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float))) != 0)
        Log::Warning(std::string("Sound queue refused audio: ") + SDL_GetError());
}

void SdlAudio::SetPaused(bool paused) {
    if (device_ == 0 || paused == paused_) return;
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    // Otherwise up to kLeadSeconds of old sound would play on resuming.
    if (paused) SDL_ClearQueuedAudio(device_);
}

}  // namespace engine
