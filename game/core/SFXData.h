#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"

// The game's sound clips, shared by reference. A missing clip plays nothing.
struct SFXData {
    std::shared_ptr<const engine::AudioClip> BackgroundMusic;
    std::shared_ptr<const engine::AudioClip> PlayerImpact;
    std::shared_ptr<const engine::AudioClip> PlayerJump;
    std::shared_ptr<const engine::AudioClip> UIclick;
};
