/*
 * Awake makes the first instance the owner of two child sources, one per channel, and gives each
 * its stored volume, or 1 when nothing is stored. Start then plays the background clip from the
 * game controller's sound asset. The play and volume methods look their source up at each call and
 * do nothing when it is missing.
 */
#include "game/core/AudioManager.h"

#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

engine::Ref<AudioManager> AudioManager::Instance;

void AudioManager::Awake() {
    // A second copy leaves before it creates any source, so Instance and the playing music stay
    // with the first.
    if (Instance && Instance.Get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
    auto* music = engine().CreateObject("Background Music", gameObject())->AddComponent<engine::AudioSource>();
    music->channel = engine::AudioChannel::Music;
    backgroundSource = music;
    auto* sfx = engine().CreateObject("SFX", gameObject())->AddComponent<engine::AudioSource>();
    sfx->channel = engine::AudioChannel::Sfx;
    sfxSource = sfx;
    music->SetVolume(engine::PlayerPrefs::GetFloat(PreferenceKeys::MusicVolume, 1));
    sfx->SetVolume(engine::PlayerPrefs::GetFloat(PreferenceKeys::SFXVolume, 1));
}

void AudioManager::Start() {
    // A copy turned away in Awake must not start music.
    if (!IsLive()) return;
    GameManager* gm = GameManager::Instance.Get();
    if (gm && gm->_SFX) PlayBackground(gm->_SFX->BackgroundMusic);
}

void AudioManager::PlayBackground(std::shared_ptr<const engine::AudioClip> clip) {
    engine::AudioSource* music = backgroundSource.Get();
    if (!music || !clip) return;
    music->clip = std::move(clip);
    music->loop = true;
    music->Play();
}

void AudioManager::PlaySFX(std::shared_ptr<const engine::AudioClip> clip) { PlaySFX(std::move(clip), 1); }

void AudioManager::PlaySFX(std::shared_ptr<const engine::AudioClip> clip, float v) {
    if (engine::AudioSource* sfx = sfxSource.Get())
        if (clip) sfx->PlayOneShot(std::move(clip), v);
}

void AudioManager::SetMusicVolume(float v) {
    if (engine::AudioSource* music = backgroundSource.Get()) music->SetVolume(v);
}

void AudioManager::SetSFXVolume(float v) {
    if (engine::AudioSource* sfx = sfxSource.Get()) sfx->SetVolume(v);
}

void AudioManager::Play(SFXData::Clip SFXData::*clip) {
    AudioManager* audio = Instance.Get();
    GameManager* gm = GameManager::Instance.Get();
    // The last test is of the member pointer itself; the clip it selects may still be empty, which
    // PlaySFX checks.
    if (audio && gm && gm->_SFX && clip) audio->PlaySFX((*gm->_SFX).*clip);
}
