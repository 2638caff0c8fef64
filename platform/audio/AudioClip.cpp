/*
 * Reads PCM WAVE data into AudioClips. ReadWavLayout walks the chunks once, checks the format and
 * points at the sample bytes; DecodeWav then converts them to floats, while MeasureWavFile keeps
 * just the frame count. Since both go through the same checks, a file that measures well is not
 * refused later for its layout unless it has changed.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>

#include "platform/core/FileBytes.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels, std::vector<float> samples) {
    // The clip is built in place and filled field by field, since its atomic members make it
    // impossible to copy. pending starts false, so a new clip counts as ready.
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

namespace {
// WAVE numbers are little-endian; putting them together byte by byte works on any host and at any
// alignment. Bytes 44 AC 00 00 (hex) give 44100. Each byte is widened to unsigned first so that
// the shift by 24 cannot reach an int's sign bit.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::shared_ptr<AudioClip> Fail(std::string& error, const std::string& what) {
    error = what;
    return nullptr;
}
}  // namespace

namespace {
// What a WAVE file's chunks say, with its sample bytes (not yet converted).
struct WavLayout {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    // Points into the buffer given to ReadWavLayout, so that buffer must outlive the layout's use.
    const uint8_t* samples = nullptr;
    size_t frames = 0;
};

bool ReadWavLayout(const uint8_t* data, size_t size, WavLayout& layout, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = what;
        return false;
    };
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a WAVE file (no RIFF/WAVE header)");
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    // Chunks in any order; unknown ones (LIST, fact, ...) are skipped. A data chunk whose
    // declared size runs past the end is cut to what is there, as a truncated file would be.
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        uint32_t length = Read32(chunk + 4);
        size_t body = at + 8;
        size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below lie within the first 16 bytes of the body, so both the
            // declared length and the bytes present must cover them. A longer format chunk is
            // accepted and its extra bytes skipped.
            if (length < 16 || available < 16) return fail("the format chunk is too short");
            format = Read16(data + body);
            channels = Read16(data + body + 2);
            rate = Read32(data + body + 4);
            bits = Read16(data + body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = data + body;
            sampleBytes = length < available ? length : available;
            // With the format known nothing more is needed. If the data came first, the walk goes
            // on to look for the format chunk.
            if (haveFormat) break;
        }
        if (length > available) break;
        // Chunks are padded to an even length and the pad byte is not counted in it: a body at 20
        // with length 5 puts the next chunk at 26.
        at = body + length + (length & 1u);
    }
    // The checks wait until the walk is over because chunk order is free. Passing them also means
    // bits / 8 is 1 or 2, so the division below has a non-zero divisor.
    if (!haveFormat) return fail("no format chunk");
    if (format != 1) return fail("not PCM (format " + std::to_string(format) + ")");
    if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels (mono or stereo only)");
    if (bits != 8 && bits != 16) return fail(std::to_string(bits) + "-bit samples (8 or 16 only)");
    if (rate < 1000 || rate > 384000) return fail("sample rate " + std::to_string(rate) + " is out of range");
    if (!samples) return fail("no data chunk");
    layout.rate = static_cast<int>(rate);
    layout.channels = channels;
    layout.bits = bits;
    layout.samples = samples;
    // A partial frame at the end is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
    // frames.
    layout.frames = sampleBytes / (static_cast<size_t>(channels) * (bits / 8));
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(const uint8_t* data, size_t size, const std::string& name, std::string& error) {
    WavLayout wav;
    if (!ReadWavLayout(data, size, wav, error)) return nullptr;
    std::vector<float> out(wav.frames * wav.channels);
    // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255 about
    // 0.992.
    if (wav.bits == 8) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = (static_cast<float>(wav.samples[i]) - 128.0f) / 128.0f;
    } else {
        // 16-bit samples are signed, so the cast to int16_t has to come before the one to float:
        // bytes 00 80 (hex) read as 32768, become -32768 and end as -1.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<float>(static_cast<int16_t>(Read16(wav.samples + 2 * i))) / 32768.0f;
    }
    return AudioClip::Create(name, wav.rate, wav.channels, std::move(out));
}

std::shared_ptr<AudioClip> MeasureWavFile(const std::string& path, const std::string& name, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return Fail(error, "cannot open the file");
    WavLayout wav;
    if (!ReadWavLayout(bytes.data(), bytes.size(), wav, error)) return nullptr;
    // The samples stay empty, which makes frameCount() answer with measuredFrames.
    auto clip = AudioClip::Create(name, wav.rate, wav.channels, {});
    clip->measuredFrames = wav.frames;
    return clip;
}

std::shared_ptr<AudioClip> LoadWavFile(const std::string& path, const std::string& name, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return Fail(error, "cannot open the file");
    return DecodeWav(bytes.data(), bytes.size(), name, error);
}

}  // namespace engine
