#pragma once
#include <string>
#include <vector>

#include "platform/audio/SoftwareMixer.h"

namespace engine {

// A mixer that also writes down the effects it was asked to play: clip names in order, to be
// taken by whoever reports them (the headless runner, tests). The music channel is not part of
// that record: musicClip() tells what plays there. It mixes like the software mixer, so voices
// end when their clip would have ended.
class RecordingMixer : public SoftwareMixer {
public:
    using SoftwareMixer::SoftwareMixer;

    int PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1) override;
    int PlayLooping(std::shared_ptr<const AudioClip> clip, float volume = 1) override;

    // Clip names played since the last call, in order; empties the record.
    std::vector<std::string> TakePlayed();
    // Forgets the record, keeping its room.
    void ClearPlayed() { played_.clear(); }
    const std::vector<std::string>& played() const { return played_; }

private:
    std::vector<std::string> played_;
};

}  // namespace engine
