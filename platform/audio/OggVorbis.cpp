/*
 * Reads Ogg Vorbis data in four ways: measuring through stb_vorbis, measuring from the page
 * headers alone, decoding to a whole clip, and decoding block by block through OggCursor. All four
 * check for data, the OggS mark and a size that fits an int before parsing, then pass channels and
 * rate through CheckFormat, so they agree on which formats are played. The cursor holds one
 * decoded block plus the frame before it, and goes back to the start of the stream for anything
 * earlier.
 */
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
    // A rate too large for an int becomes 0, which CheckFormat then refuses as out of range.
    const int rate = vi.sample_rate > static_cast<unsigned>(std::numeric_limits<int>::max())
                         ? 0 : static_cast<int>(vi.sample_rate);
    if (std::string why = CheckFormat(vi.channels, rate); !why.empty()) return fail(why);
    info.sampleRate = rate;
    info.channels = vi.channels;
    info.frames = frames;
    return true;
}

namespace {
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

// Walks from page to page by their stated sizes, taking the format from the first page and the
// length from the last granule position that is set. The results go into info only after the
// format has passed, so a refused stream leaves info as it was.
bool ReadOggVorbisPages(const uint8_t* data, size_t size, OggVorbisInfo& info, std::string& error) {
    auto fail = [&](const std::string& what) {
        error = what;
        return false;
    };
    if (!data || size < 4 || std::memcmp(data, "OggS", 4) != 0) return fail("not an Ogg file (no OggS header)");
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) return fail("the file is too large");
    // A page: "OggS", version, flags, granule position (64 bits), serial, sequence, checksum,
    // segment count, the segment table, then the body. The first page's body is the
    // identification packet: type 1, "vorbis", version 0, channels, rate.
    constexpr size_t kHeader = 27;
    int rate = 0, channels = 0;
    uint64_t granule = 0;
    bool first = true, any = false;
    for (size_t at = 0; at + kHeader <= size && std::memcmp(data + at, "OggS", 4) == 0;) {
        const uint8_t* page = data + at;
        const size_t segments = page[26];
        // The segment table must lie within the data before its entries are summed below. A break
        // on the first page leaves first set, which is reported as unreadable after the loop.
        if (page[4] != 0 || at + kHeader + segments > size) break;
        size_t body = 0;
        // Each table entry is the length of one segment, so three entries of 255, 255 and 40 make
        // a body of 550 bytes.
        for (size_t i = 0; i < segments; ++i) body += page[kHeader + i];
        const uint8_t* packet = page + kHeader + segments;
        if (at + kHeader + segments + body > size) break;  // cut short: the pages before it count
        if (first) {
            // The length test comes first: it keeps the reads below, up to byte 15 of the packet,
            // inside the body.
            if (body < 30 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0 || Le32(packet + 7) != 0)
                return fail("not a readable Ogg Vorbis stream");
            channels = packet[11];
            const uint32_t r = Le32(packet + 12);
            rate = r > static_cast<uint32_t>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(r);
            first = false;
        } else {
            uint64_t g = 0;
            // The granule position is stored low byte first in bytes 6 to 13, so it is built from
            // byte 13 downwards.
            for (int i = 7; i >= 0; --i) g = g << 8 | page[6 + i];
            // A page that ends no packet says -1; the stream's length is the last one known.
            if (g != ~uint64_t{0}) {
                granule = g;
                any = true;
            }
        }
        // Moves on by at least the 27 header bytes, even for a page with an empty body, so the
        // walk ends.
        at += kHeader + segments + body;
        if (page[5] & 4) break;  // the end of the stream
    }
    if (first) return fail("not a readable Ogg Vorbis stream");
    if (std::string why = CheckFormat(channels, rate); !why.empty()) return fail(why);
    info.sampleRate = rate;
    info.channels = channels;
    // As the decoder counts a length too long for it: just under 2^32 frames.
    info.frames = !any ? 0 : granule > 0xfffffffeu ? 0xfffffffeu : static_cast<size_t>(granule);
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
    // The samples come from the C allocator inside stb_vorbis, so each way out from here has to
    // free them.
    if (frames < 0 || !pcm) {
        std::free(pcm);
        return fail("not a readable Ogg Vorbis stream");
    }
    if (std::string why = CheckFormat(channels, rate); !why.empty()) {
        std::free(pcm);
        return fail(why);
    }
    std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    // Maps 16-bit samples to floats: -32768 gives exactly -1, and 32767 gives just under 1.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
    std::free(pcm);
    return AudioClip::Create(name, rate, channels, std::move(samples));
}

std::unique_ptr<OggCursor> OggCursor::Open(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string& error) {
    if (!bytes) {
        error = "no bytes";
        return nullptr;
    }
    if (bytes->size() < 4 || std::memcmp(bytes->data(), "OggS", 4) != 0) {
        error = "not an Ogg file (no OggS header)";
        return nullptr;
    }
    if (bytes->size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "the file is too large";
        return nullptr;
    }
    // Opened once, with the same checks as measuring it: a stream starts in the frame that
    // plays it, and its length (a walk to its end) is not needed to play it.
    int status = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes->data(), static_cast<int>(bytes->size()), &status, nullptr);
    if (!v) {
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    const stb_vorbis_info vi = stb_vorbis_get_info(v);
    const int rate = vi.sample_rate > static_cast<unsigned>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(vi.sample_rate);
    if (std::string why = CheckFormat(vi.channels, rate); !why.empty()) {
        stb_vorbis_close(v);
        error = why;
        return nullptr;
    }
    std::unique_ptr<OggCursor> cursor(new OggCursor());
    // The decoder reads from these bytes in place without copying them, so the cursor must share
    // ownership of them for as long as vorbis_ is open.
    cursor->bytes_ = std::move(bytes);
    cursor->vorbis_ = v;
    cursor->channels_ = vi.channels;
    // Sized in samples, not frames: 2048 for mono, 4096 for stereo. Frame passes this same size to
    // the decoder.
    cursor->block_.resize(static_cast<size_t>(kBlockFrames) * static_cast<size_t>(vi.channels));
    return cursor;
}

OggCursor::~OggCursor() {
    // Runs before the members are destroyed, so the bytes are still there while the decoder
    // closes.
    if (vorbis_) stb_vorbis_close(vorbis_);
}

void OggCursor::Frame(size_t frame, float& left, float& right) {
    // The frame just before the block: resampling asks for a frame again after a refill.
    if (frame + 1 == start_ && start_ > 0) {
        left = prev_[0];
        right = prev_[1];
        return;
    }
    // An earlier frame than the block and prev_ hold can only be reached by decoding from the top.
    // Emptying the block makes the loop below fill it again, and ended_ must be cleared or that
    // loop would give silence.
    if (frame < start_) {
        stb_vorbis_seek_start(vorbis_);
        start_ = count_ = 0;
        ended_ = false;
    }
    // Decodes forward, dropping blocks on the way. From the top, frame 5000 takes three full
    // blocks, starting at 0, 2048 and 4096, and is then found at index 904 of the third.
    while (frame >= start_ + count_) {
        if (ended_) {
            left = right = 0;
            return;
        }
        // The last frame must be saved before the decoder overwrites the block. An empty block has
        // none to save, as on the first fill or after a rewind.
        if (count_ > 0) {
            const float* last = &block_[(count_ - 1) * static_cast<size_t>(channels_)];
            prev_[0] = last[0];
            prev_[1] = channels_ == 2 ? last[1] : last[0];
        }
        start_ += count_;
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, block_.data(),
                                                                 static_cast<int>(block_.size()));
        count_ = got > 0 ? static_cast<size_t>(got) : 0;
        // Nothing decoded means the stream is over. start_ now stands just past the last frame,
        // which prev_ still holds.
        if (count_ == 0) ended_ = true;
    }
    const float* p = &block_[(frame - start_) * static_cast<size_t>(channels_)];
    left = p[0];
    right = channels_ == 2 ? p[1] : p[0];
}

}  // namespace engine
