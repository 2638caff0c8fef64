#pragma once
#include <string>
#include <vector>

#include "platform/audio/SoftwareMixer.h"

namespace engine {

// A mixer that also writes down what it was asked to play: clip names in order (music starts
// included), to be taken by whoever reports them (the headless runner, tests). It mixes like the
// software mixer, so voices end when their clip would have ended.
class RecordingMixer : public SoftwareMixer {
public:
    using SoftwareMixer::SoftwareMixer;

    void PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop = true) override;
    int PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1) override;
    int PlayLooping(std::shared_ptr<const AudioClip> clip, float volume = 1) override;

    // Clip names played since the last call, in order; empties the record.
    std::vector<std::string> TakePlayed();
    const std::vector<std::string>& played() const { return played_; }

private:
    std::vector<std::string> played_;
};

}  // namespace engine
