#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/OggVorbis.h"

namespace engine {

// Mixes the channels in software into interleaved frames at the output rate (clips at other
// rates are resampled linearly; mono clips go to both sides). Render neither allocates nor
// frees (a voice that ends keeps its clip until the next call from the game) and touches only
// this object, so a backend may call it from its audio callback while it holds the device
// lock; every other call must then be made under the same lock. Not thread-safe on its own.
class SoftwareMixer : public Mixer {
public:
    static constexpr int kMaxVoices = 32;

    explicit SoftwareMixer(int outputRate = 44100, int outputChannels = 2);

    int outputRate() const { return outputRate_; }
    int outputChannels() const { return outputChannels_; }

    void PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop = true) override;
    void StopMusic() override;
    const AudioClip* musicClip() const override;
    void SetMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    int PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1) override;
    int PlayLooping(std::shared_ptr<const AudioClip> clip, float volume = 1) override;
    void StopVoice(int voice) override;
    bool isVoicePlaying(int voice) const override;
    void StopAllOneShots() override;
    void SetSfxVolume(float volume) override;
    float sfxVolume() const override { return sfxVolume_; }

    // Writes `frames` interleaved frames (outputChannels samples each), mixing over silence.
    // float samples are clamped to -1..1.
    void Render(float* out, int frames);
    void Render(int16_t* out, int frames);
    // Moves every voice on by `frames` without producing sound (a silent front end).
    void Advance(int frames);
    int playingVoiceCount() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<OggCursor> stream;  // where a streamed clip is read
        double position = 0;  // frames of the clip
        float volume = 1;
        bool loop = false;
        bool ended = false;  // finished while rendering; its clip is let go on the main loop
        int id = 0;
        bool live() const { return clip && !ended; }
    };
    int Start(Voice& v, std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    // Adds one voice into out (float accumulation); returns false once it has ended.
    bool MixVoice(Voice& v, float gain, float* out, int frames);
    bool AdvanceVoice(Voice& v, int frames);
    // The resampling loop over a clip's frames, whatever holds them.
    template <class FrameAt>
    bool MixFrames(Voice& v, float gain, float* out, int frames, FrameAt frameAt);

    int outputRate_;
    int outputChannels_;
    Voice music_;
    std::array<Voice, kMaxVoices> voices_;
    float musicVolume_ = 1;
    float sfxVolume_ = 1;
    std::vector<const AudioClip*> warned_;  // clips whose decoding failure was said
    int nextId_ = 1;
    // Scratch for the int16 path: float accumulation in blocks, no allocation.
    std::array<float, 1024> block_{};
};

}  // namespace engine
