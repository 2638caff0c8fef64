#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

struct stb_vorbis;

namespace engine {

// Reads an Ogg Vorbis stream (the game's sounds are stored this way to keep the download
// small): mono or stereo, any rate. Null, with what is wrong in error, for anything else or a
// damaged stream.
std::shared_ptr<AudioClip> DecodeOggVorbis(const uint8_t* data, size_t size, const std::string& name,
                                           std::string& error);

// What a stream holds, read from its headers and its last page, without decoding the sound
// (for runs that only need a clip's length).
struct OggVorbisInfo {
    int sampleRate = 0;
    int channels = 0;
    size_t frames = 0;
};
// False, with what is wrong in error, where DecodeOggVorbis would refuse the stream's headers.
bool MeasureOggVorbis(const uint8_t* data, size_t size, OggVorbisInfo& info, std::string& error);
// The same figures read from the Ogg pages alone (the identification header on the first page,
// the granule position of the last), without setting up a decoder: a small fraction of the cost
// of MeasureOggVorbis. It does not look into the setup header or the sound itself, so a stream
// it accepts may still fail to decode. False, with what is wrong in error, where the pages do
// not hold a mono or stereo Vorbis stream.
bool ReadOggVorbisPages(const uint8_t* data, size_t size, OggVorbisInfo& info, std::string& error);

// Reads an Ogg Vorbis stream a block at a time as it plays, so music that lasts a while is kept
// as its file's bytes rather than decoded whole. Frames are asked for going forward, or from
// the start again (a loop); each cursor has its own place, so two voices may share the bytes.
class OggCursor {
public:
    // Null, with what is wrong in error, where DecodeOggVorbis would refuse the stream.
    static std::unique_ptr<OggCursor> Open(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string& error);
    ~OggCursor();
    OggCursor(const OggCursor&) = delete;
    OggCursor& operator=(const OggCursor&) = delete;

    int channels() const { return channels_; }
    // The samples of one frame (a mono stream gives the same to both); silence past the end.
    // Decodes on as far as the frame; a frame before the block held starts again from the top.
    // Allocates nothing.
    void Frame(size_t frame, float& left, float& right);

private:
    static constexpr int kBlockFrames = 2048;
    OggCursor() = default;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    ::stb_vorbis* vorbis_ = nullptr;
    int channels_ = 1;
    std::vector<float> block_;
    size_t start_ = 0, count_ = 0;  // the frames the block holds
    float prev_[2] = {0, 0};        // the frame before them
    bool ended_ = false;
};

}  // namespace engine
