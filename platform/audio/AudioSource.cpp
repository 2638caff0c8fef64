/*
 * Drives the engine's shared mixer on behalf of one scene object. The mixer is looked up anew on
 * each use, so a replaced one is picked up at once. Music is recognised by its clip, as PlayMusic
 * gives no id; a looping or single effect is followed by the id kept in voice_.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/object/Engine.h"

namespace engine {

namespace {
Mixer& MixerOf(const Component& c) { return c.engine().Service<AudioSystem>().mixer(); }
}  // namespace

float AudioSource::volume() const {
    Mixer& m = MixerOf(*this);
    return channel == AudioChannel::Music ? m.musicVolume() : m.sfxVolume();
}

void AudioSource::SetVolume(float v) {
    Mixer& m = MixerOf(*this);
    if (channel == AudioChannel::Music)
        m.SetMusicVolume(v);
    else
        m.SetSfxVolume(v);
}

void AudioSource::Play() {
    if (!clip) return;
    Mixer& m = MixerOf(*this);
    if (channel == AudioChannel::Music) {
        m.PlayMusic(clip, loop);
        return;
    }
    m.StopVoice(voice_);
    voice_ = loop ? m.PlayLooping(clip, 1) : m.PlayOneShot(clip, 1);
}

void AudioSource::Stop() {
    Mixer& m = MixerOf(*this);
    if (channel == AudioChannel::Music) {
        // Another source may have put its own clip on the channel since; that one is left playing.
        if (clip && m.musicClip() == clip.get()) m.StopMusic();
        return;
    }
    m.StopVoice(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    MixerOf(*this).PlayOneShot(std::move(oneShot), volumeScale);
}

bool AudioSource::isPlaying() const {
    if (!gameObject()) return false;
    Mixer& m = MixerOf(*this);
    if (channel == AudioChannel::Music) return clip && m.musicClip() == clip.get();
    return m.isVoicePlaying(voice_);
}

}  // namespace engine
