#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <SDL.h>

namespace engine {

// The sound card. Audio is rendered on the main loop (the mixer is not thread-safe and needs no
// lock this way) and queued to SDL a little ahead of playback: each Pump tops the queue up to
// kLeadSeconds. Without a sound device the game runs silent: Open logs one line and returns
// false, and Pump does nothing.
class SdlAudio {
public:
    // Fills `frames` interleaved stereo float frames at the device rate.
    using Source = std::function<void(float* interleaved, int frames)>;

    static constexpr int kChannels = 2;
    static constexpr double kLeadSeconds = 0.075;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Initialises SDL's audio and opens the default device. False (one log line) if none.
    bool Open(int preferredRate = 44100);
    void Close();
    bool isOpen() const { return device_ != 0; }
    int sampleRate() const { return rate_; }

    void SetSource(Source source) { source_ = std::move(source); }
    // Renders and queues enough audio to stay kLeadSeconds ahead.
    void Pump();
    // The app is in the background: stop the device (and let the queue drain) or start it again.
    void SetPaused(bool paused);

private:
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    bool ownsSubsystem_ = false;
    bool paused_ = false;
    Source source_;
    std::vector<float> buffer_;
};

}  // namespace engine
