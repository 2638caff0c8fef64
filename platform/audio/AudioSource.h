#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/object/Component.h"

namespace engine {

enum class AudioChannel { Music, Sfx };

// An audio player on a scene object, over the engine's mixer. A Music source plays its clip on
// the music channel; an Sfx source plays on the effects channel. A source's volume is its
// channel's volume; one-shots multiply it by their own factor.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    AudioChannel channel = AudioChannel::Sfx;

    float volume() const;
    void SetVolume(float v);

    // Plays the clip from its start (replacing this source's own clip if it still plays).
    void Play();
    void Stop();
    // The clip once, over whatever plays; volumeScale multiplies the volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    // This source's own clip (not its one-shots) is playing.
    bool isPlaying() const;

    void OnDisable() override { Stop(); }

private:
    int voice_ = 0;
};

}  // namespace engine
