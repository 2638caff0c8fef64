#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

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

}  // namespace engine
