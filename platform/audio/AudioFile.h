#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

// A sound file of either kind the engine reads, told apart by its first bytes (not its name):
// Ogg Vorbis (what the game ships) or RIFF/WAVE PCM. Null, with what is wrong in error.
std::shared_ptr<AudioClip> DecodeAudio(const uint8_t* data, size_t size, const std::string& name,
                                       std::string& error);
std::shared_ptr<AudioClip> LoadAudioFile(const std::string& path, const std::string& name, std::string& error);
// The same file's rate, channels and length (measuredFrames) without its samples, for runs that
// hear nothing. Refuses what LoadAudioFile refuses in the headers.
std::shared_ptr<AudioClip> MeasureAudioFile(const std::string& path, const std::string& name,
                                            std::string& error);

}  // namespace engine
