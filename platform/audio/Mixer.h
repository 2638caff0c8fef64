#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

// The game's two channels: music (one clip, usually looping) and sound effects (one-shots that
// overlap, each with its own volume, all under the sfx volume). Volumes are 0..1.
class Mixer {
public:
    virtual ~Mixer() = default;

    // Starts the clip from its beginning on the music channel, replacing what played there.
    virtual void PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop = true) = 0;
    virtual void StopMusic() = 0;
    // The clip on the music channel while it plays; null when stopped or finished.
    virtual const AudioClip* musicClip() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    // Plays the clip once over whatever already plays; returns a voice id (0 if nothing plays).
    virtual int PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1) = 0;
    // A looping effect until stopped, on the sfx channel; returns a voice id.
    virtual int PlayLooping(std::shared_ptr<const AudioClip> clip, float volume = 1) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual bool isVoicePlaying(int voice) const = 0;
    virtual void StopAllOneShots() = 0;
    virtual void SetSfxVolume(float volume) = 0;
    virtual float sfxVolume() const = 0;
};

}  // namespace engine
