#include "platform/audio/AudioFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/OggVorbis.h"

namespace engine {

std::shared_ptr<AudioClip> DecodeAudio(const uint8_t* data, size_t size, const std::string& name, std::string* error) {
    if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeOggVorbis(data, size, name, error);
    if (data && size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size, name, error);
    if (error) *error = "neither an Ogg Vorbis nor a WAVE file";
    return nullptr;
}

std::shared_ptr<AudioClip> LoadAudioFile(const std::string& path, const std::string& name, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open the file";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeAudio(bytes.data(), bytes.size(), name, error);
}

}  // namespace engine
