#include "platform/audio/OggVorbis.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

// The decoder itself is compiled once in the stb library.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {
// The header checks both readers share; empty when the stream's format is one the game plays.
std::string CheckFormat(int channels, int rate) {
    if (channels != 1 && channels != 2) return std::to_string(channels) + " channels (mono or stereo only)";
    if (rate < 1000 || rate > 384000) return "sample rate " + std::to_string(rate) + " is out of range";
    return {};
}
}  // namespace

bool MeasureOggVorbis(const uint8_t* data, size_t size, OggVorbisInfo& info, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = what;
        return false;
    };
    if (!data || size < 4 || std::memcmp(data, "OggS", 4) != 0) return fail("not an Ogg file (no OggS header)");
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) return fail("the file is too large");
    int status = 0;
    stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &status, nullptr);
    if (!v) return fail("not a readable Ogg Vorbis stream");
    const stb_vorbis_info vi = stb_vorbis_get_info(v);
    const unsigned int frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    const int rate = vi.sample_rate > static_cast<unsigned>(std::numeric_limits<int>::max())
                         ? 0 : static_cast<int>(vi.sample_rate);
    if (std::string why = CheckFormat(vi.channels, rate); !why.empty()) return fail(why);
    info.sampleRate = rate;
    info.channels = vi.channels;
    info.frames = frames;
    return true;
}

std::shared_ptr<AudioClip> DecodeOggVorbis(const uint8_t* data, size_t size, const std::string& name,
                                           std::string& error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
        error = what;
        return nullptr;
    };
    if (!data || size < 4 || std::memcmp(data, "OggS", 4) != 0) return fail("not an Ogg file (no OggS header)");
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) return fail("the file is too large");
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &channels, &rate, &pcm);
    if (frames < 0 || !pcm) {
        std::free(pcm);
        return fail("not a readable Ogg Vorbis stream");
    }
    if (std::string why = CheckFormat(channels, rate); !why.empty()) {
        std::free(pcm);
        return fail(why);
    }
    std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
    std::free(pcm);
    return AudioClip::Create(name, rate, channels, std::move(samples));
}

}  // namespace engine
