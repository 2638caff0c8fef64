/*
 * Works out how long a WAVE file would play from its chunk headers alone, so no sample data is
 * loaded. The RIFF/WAVE header is checked first, then a loop steps from chunk to chunk by file
 * offset, keeping the format fields and the size of the data. Validation follows the walk, and a
 * clip without samples is returned carrying the frame count.
 */
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/audio/AudioClip.h"

namespace engine {

namespace {
// Little-endian. Each byte is widened before its shift, since p[3] << 24 as a signed int could
// overflow.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::shared_ptr<AudioClip> Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return nullptr;
}
}  // namespace

// The same walk over the chunks as DecodeWav, seeking past their bodies instead of reading them.
std::shared_ptr<AudioClip> MeasureWavFile(const std::string& path, const std::string& name, std::string* error) {
    // Opening at the end lets tellg give the file size, which bounds the whole walk.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Fail(error, "cannot open the file");
    const auto end = static_cast<size_t>(in.tellg());
    in.seekg(0);
    uint8_t head[12];
    if (end < 12 || !in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return Fail(error, "not a WAVE file (no RIFF/WAVE header)");
    bool haveFormat = false, haveData = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t dataBytes = 0;
    size_t at = 12;
    while (at + 8 <= end) {
        uint8_t chunk[8];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        uint32_t length = Read32(chunk + 4);
        size_t body = at + 8;
        // Cannot wrap: the loop condition guarantees that body is at most end.
        size_t available = end - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t fmt[16];
            if (length < 16 || available < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return Fail(error, "the format chunk is too short");
            format = Read16(fmt);
            channels = Read16(fmt + 2);
            rate = Read32(fmt + 4);
            bits = Read16(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            haveData = true;
            // A data chunk that claims more than the file holds counts for what is there.
            dataBytes = length < available ? length : available;
            // With data ahead of the format chunk, the walk goes on to find the format.
            if (haveFormat) break;
        }
        if (length > available) break;
        // Chunks start on even offsets, so a body of 5 bytes takes up 6.
        at = body + length + (length & 1u);
    }
    if (!haveFormat) return Fail(error, "no format chunk");
    if (format != 1) return Fail(error, "not PCM (format " + std::to_string(format) + ")");
    if (channels != 1 && channels != 2)
        return Fail(error, std::to_string(channels) + " channels (mono or stereo only)");
    if (bits != 8 && bits != 16) return Fail(error, std::to_string(bits) + "-bit samples (8 or 16 only)");
    if (rate < 1000 || rate > 384000) return Fail(error, "sample rate " + std::to_string(rate) + " is out of range");
    if (!haveData) return Fail(error, "no data chunk");
    auto clip = AudioClip::Create(name, static_cast<int>(rate), channels, {});
    // The checks above keep the divisor from being zero. For 16-bit stereo a frame is 4 bytes, so
    // 10 data bytes give 2 frames and the partial one is dropped.
    clip->measuredFrames = dataBytes / (static_cast<size_t>(channels) * (bits / 8));
    return clip;
}

}  // namespace engine
