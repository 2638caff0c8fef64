#pragma once
#include <memory>

#include "game/core/SFXData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

// Plays the game's sound on a looping music channel and an effects channel whose clips may
// overlap. One lives for the whole process; later copies remove themselves.
class AudioManager : public engine::Component {
public:
    static engine::Ref<AudioManager> Instance;

    engine::Ref<engine::AudioSource> backgroundSource;
    engine::Ref<engine::AudioSource> sfxSource;

    void PlayBackground(std::shared_ptr<const engine::AudioClip> clip);
    void PlaySFX(std::shared_ptr<const engine::AudioClip> clip);
    void PlaySFX(std::shared_ptr<const engine::AudioClip> clip, float v);
    void SetMusicVolume(float v);
    void SetSFXVolume(float v);

    // Plays one clip of the game controller's sound asset once on the live audio manager's
    // effects channel, under its volume, the way PlaySFX does. Nothing without an audio
    // manager, a controller, its asset or that clip. For example Play(&SFXData::LevelUp).
    static void Play(SFXData::Clip SFXData::*clip);

    void Awake() override;
    void Start() override;

private:
    bool IsLive() const { return Instance.Get() == this; }
};
