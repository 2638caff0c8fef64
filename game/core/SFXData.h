#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"

// The game's sound clips, shared by reference. A missing clip plays nothing. Each clip's asset
// address is its field's name, so the runner's list of sounds played reads as these fields.
struct SFXData {
    using Clip = std::shared_ptr<const engine::AudioClip>;

    Clip BackgroundMusic;
    Clip PlayerImpact;
    Clip PlayerJump;
    Clip UIclick;
    // Every other moment a player sees; rewards rise in pitch, losses fall.
    Clip DoorOpen;       // the doors start sliding apart at a run's start
    Clip DoorClose;      // the doors start sliding together at a run's end
    Clip CountdownTick;  // each number of the resume 3-2-1 and of the revive offer's 5..0
    Clip Rescue;         // a trapped penguin is touched
    Clip FishCaught;     // a fish reaches the run's count
    Clip LevelUp;        // the level's progress is full
    Clip PowerUp;        // a power-up is taken
    Clip PowerUpEnd;     // a power mode runs out
    Clip NewBest;        // the run passes the best score
    Clip Revive;         // a revive is granted
    Clip Equip;          // an owned skin is put on in the shop
    Clip Buy;            // a skin is bought
    Clip NotEnoughFish;  // a skin the fish do not cover is asked for

    struct Field {
        std::string_view name;
        Clip SFXData::*clip;
    };
    // Every clip field with its name, in declaration order: what the asset is filled from.
    static constexpr std::array<Field, 17> kFields{{
        {"BackgroundMusic", &SFXData::BackgroundMusic},
        {"PlayerImpact", &SFXData::PlayerImpact},
        {"PlayerJump", &SFXData::PlayerJump},
        {"UIclick", &SFXData::UIclick},
        {"DoorOpen", &SFXData::DoorOpen},
        {"DoorClose", &SFXData::DoorClose},
        {"CountdownTick", &SFXData::CountdownTick},
        {"Rescue", &SFXData::Rescue},
        {"FishCaught", &SFXData::FishCaught},
        {"LevelUp", &SFXData::LevelUp},
        {"PowerUp", &SFXData::PowerUp},
        {"PowerUpEnd", &SFXData::PowerUpEnd},
        {"NewBest", &SFXData::NewBest},
        {"Revive", &SFXData::Revive},
        {"Equip", &SFXData::Equip},
        {"Buy", &SFXData::Buy},
        {"NotEnoughFish", &SFXData::NotEnoughFish},
    }};
};
