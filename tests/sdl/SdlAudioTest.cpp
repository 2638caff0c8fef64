#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/backend/sdl/SdlAudio.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Opens the audio device through the named SDL driver for the test's lifetime.
struct AudioDriver {
    explicit AudioDriver(const char* name) { SDL_setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { SDL_setenv("SDL_AUDIODRIVER", "", 1); }
};

}  // namespace

TEST(SdlAudio, RendersAheadOfPlaybackOnTheMainLoop) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    int calls = 0, frames = 0;
    audio.SetSource([&](float* out, int n) {
        ++calls;
        frames += n;
        for (int i = 0; i < n * SdlAudio::kChannels; ++i) out[i] = 2.0f;  // clipped on the way out
    });
    audio.Pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frames, static_cast<int>(SdlAudio::kLeadSeconds * audio.sampleRate()));
    audio.SetPaused(true);  // the app in the background: nothing is rendered while the queue holds
    audio.Pump();
    audio.Pump();
    EXPECT_LE(calls, 2);
}

TEST(SdlAudio, WithoutASoundDeviceTheGameRunsSilentAfterOneLine) {
    AudioDriver driver("no-such-driver");
    LogCapture log;
    SdlAudio audio;
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.isOpen());
    int calls = 0;
    audio.SetSource([&](float*, int) { ++calls; });
    audio.Pump();
    audio.SetPaused(true);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count("the game runs silent"), 1);
}
