#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A decoded sound: interleaved float samples (-1..1) at a rate, mono or stereo. The name is the
// clip's asset address; the runner reports sounds by it.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    // The length in frames of a clip measured but not decoded (samples empty; it plays silent).
    size_t measuredFrames = 0;
    // Set while the samples are still being decoded on another thread (LoadAudioFileInBackground):
    // until it clears, the clip has its measured length, nothing may touch `samples`, and a
    // mixer holds a voice of it where it is. Once clear, decodeError says why a clip that was
    // measured could not be decoded (it then plays silent).
    std::atomic<bool> pending{false};
    std::string decodeError;
    // Set once decodeError was named on the log (ReportBackgroundAudioErrors): a mixer that
    // plays the clip then does not name it again.
    std::atomic<bool> decodeErrorNamed{false};
    // A streamed clip (long music): its Ogg Vorbis file's bytes, decoded a block at a time as it
    // plays (see OggCursor); samples stay empty and measuredFrames is its length.
    std::shared_ptr<const std::vector<uint8_t>> encoded;

    bool ready() const { return !pending.load(std::memory_order_acquire); }
    size_t frameCount() const {
        if (channels <= 0) return 0;
        if (!ready()) return measuredFrames;
        return samples.empty() ? measuredFrames : samples.size() / static_cast<size_t>(channels);
    }
    // Seconds.
    double length() const { return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0; }

    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels, std::vector<float> samples);
};

// Reads a RIFF/WAVE file: PCM, 8 or 16 bits, mono or stereo. Null, with what is wrong in error,
// for anything else or a damaged file.
std::shared_ptr<AudioClip> DecodeWav(const uint8_t* data, size_t size, const std::string& name,
                                     std::string& error);
std::shared_ptr<AudioClip> LoadWavFile(const std::string& path, const std::string& name, std::string& error);
// A WAVE file's rate, channels and length (measuredFrames), without converting its samples.
// Refuses what LoadWavFile refuses.
std::shared_ptr<AudioClip> MeasureWavFile(const std::string& path, const std::string& name,
                                          std::string& error);

}  // namespace engine
