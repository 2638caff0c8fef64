/*
 * Notes the clip's name, then leaves the playing to SoftwareMixer and returns its result
 * unchanged.
 */
#include "platform/backend/headless/RecordingMixer.h"

namespace engine {

int RecordingMixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    // The name must be read before clip is moved away below; a null clip leaves no entry.
    if (clip) played_.push_back(clip->name);
    return SoftwareMixer::PlayOneShot(std::move(clip), volume);
}

int RecordingMixer::PlayLooping(std::shared_ptr<const AudioClip> clip, float volume) {
    if (clip) played_.push_back(clip->name);
    return SoftwareMixer::PlayLooping(std::move(clip), volume);
}

std::vector<std::string> RecordingMixer::TakePlayed() {
    std::vector<std::string> out;
    out.swap(played_);
    return out;
}

}  // namespace engine
