#include "platform/audio/AudioFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/OggVorbis.h"

namespace engine {

std::shared_ptr<AudioClip> DecodeAudio(const uint8_t* data, size_t size, const std::string& name, std::string& error) {
    if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeOggVorbis(data, size, name, error);
    if (data && size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size, name, error);
    error = "neither an Ogg Vorbis nor a WAVE file";
    return nullptr;
}

std::shared_ptr<AudioClip> LoadAudioFile(const std::string& path, const std::string& name, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeAudio(bytes.data(), bytes.size(), name, error);
}

std::shared_ptr<AudioClip> MeasureAudioFile(const std::string& path, const std::string& name, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    char head[4] = {};
    in.read(head, 4);
    if (in.gcount() == 4 && std::memcmp(head, "RIFF", 4) == 0) return MeasureWavFile(path, name, error);
    if (in.gcount() != 4 || std::memcmp(head, "OggS", 4) != 0) {
        error = "neither an Ogg Vorbis nor a WAVE file";
        return nullptr;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    OggVorbisInfo info;
    if (!MeasureOggVorbis(bytes.data(), bytes.size(), info, error)) return nullptr;
    auto clip = AudioClip::Create(name, info.sampleRate, info.channels, {});
    clip->measuredFrames = info.frames;
    return clip;
}

}  // namespace engine
