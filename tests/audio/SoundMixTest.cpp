// The game's shipped sounds as a player hears them through the software mixer: the jump stands
// clear of the music and of every other effect, and effects that pile up do not clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/SFXData.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/SoftwareMixer.h"

namespace {

namespace fs = std::filesystem;
using Clip = std::shared_ptr<engine::AudioClip>;

// Every clip the sound manifest names, decoded, by address.
std::map<std::string, Clip> ShippedClips() {
    std::ifstream in(fs::path(PS_ASSET_DIR) / "manifest/sounds.json");
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    std::map<std::string, Clip> clips;
    if (manifest.is_discarded()) return clips;
    for (const auto& a : manifest["assets"]) {
        std::string error;
        const std::string address = a["address"];
        if (auto clip = engine::LoadAudioFile((fs::path(PS_ASSET_DIR) / a["path"].get<std::string>()).string(), address, error))
            clips[address] = clip;
        else
            ADD_FAILURE() << address << ": " << error;
    }
    return clips;
}

float Peak(const engine::AudioClip& c) {
    float p = 0;
    for (float s : c.samples) p = std::max(p, std::fabs(s));
    return p;
}

double Db(double v) { return 20 * std::log10(std::max(v, 1e-9)); }

// The music's own samples from `at` seconds on, so a mix can start there.
Clip MusicFrom(const engine::AudioClip& music, double at) {
    const size_t from = static_cast<size_t>(at * music.sampleRate) * static_cast<size_t>(music.channels);
    return engine::AudioClip::Create(music.name, music.sampleRate, music.channels,
                                     std::vector<float>(music.samples.begin() + static_cast<long>(from), music.samples.end()));
}

// The loudest output sample of the clips, each started after its delay in seconds, over the
// music, both channels at full volume. The mixer clamps its output to full scale, so a peak of
// 1 is a wave cut off.
float MixedPeak(const std::vector<std::pair<Clip, double>>& effects, const Clip& music) {
    constexpr int kRate = 44100, kBlock = 64;
    engine::SoftwareMixer mixer(kRate, 1);
    mixer.PlayMusic(music);
    double longest = 0;
    for (const auto& [clip, delay] : effects) longest = std::max(longest, delay + clip->length());
    const int blocks = static_cast<int>(longest * kRate) / kBlock + 2;
    std::vector<float> out(kBlock);
    float peak = 0;
    for (int b = 0; b < blocks; ++b) {
        for (const auto& [clip, delay] : effects)
            if (static_cast<int>(delay * kRate) / kBlock == b) mixer.PlayOneShot(clip);
        mixer.Render(out.data(), kBlock);
        for (float v : out) peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

TEST(SoundMixTest, EveryClipOfTheSoundAssetShipsUnderItsFieldName) {
    const std::map<std::string, Clip> clips = ShippedClips();
    for (const SFXData::Field& field : SFXData::kFields) {
        SCOPED_TRACE(std::string(field.name));
        auto it = clips.find(std::string(field.name));
        ASSERT_NE(it, clips.end()) << "no sound of that address";
        EXPECT_GT(Peak(*it->second), 0.05f) << "silent";
    }
    EXPECT_EQ(clips.size(), SFXData::kFields.size()) << "a shipped sound no field plays";
}

// The jump is heard at every tap: the shortest effect of a run, the loudest, and at least 6 dB
// over the music's peak.
TEST(SoundMixTest, TheJumpIsTheShortestAndClearestSoundOfARun) {
    std::map<std::string, Clip> clips = ShippedClips();
    ASSERT_TRUE(clips.count("PlayerJump") && clips.count("BackgroundMusic"));
    const Clip jump = clips["PlayerJump"];
    EXPECT_GE(Db(Peak(*jump)) - Db(Peak(*clips["BackgroundMusic"])), 6.0);
    for (const auto& [name, clip] : clips) {
        // The menu's click is no sound of a run; the music is the bed the jump is measured over.
        if (name == "PlayerJump" || name == "BackgroundMusic" || name == "UIclick") continue;
        SCOPED_TRACE(name);
        EXPECT_GT(clip->length(), jump->length());
        EXPECT_LE(Peak(*clip), Peak(*jump) * 1.02f);  // within the lossy encoder's overshoot
    }
}

// Sounds that can meet in a run, started together and staggered, over the music at several
// points: the sum stays under full scale, so the mixer's clamp never cuts a wave.
TEST(SoundMixTest, EffectsThatPileUpOverTheMusicDoNotClip) {
    std::map<std::string, Clip> clips = ShippedClips();
    const Clip music = clips["BackgroundMusic"];
    ASSERT_TRUE(music);
    const std::vector<std::vector<std::string>> piles = {
        {"DoorClose", "LevelUp", "FishCaught"},   // a death as the level fills and a fish lands
        {"DoorOpen", "LevelUp", "FishCaught"},
        {"PlayerJump", "LevelUp", "FishCaught"},  // a tap as the bar pays out
        {"PlayerJump", "Rescue", "FishCaught", "NewBest"},
        {"PlayerJump", "PowerUp", "FishCaught"},
        {"DoorClose", "CountdownTick", "PlayerImpact"},  // a death with a revive offer
    };
    const std::vector<std::vector<double>> staggers = {{0, 0, 0, 0}, {0, 0.05, 0.1, 0.15}, {0.2, 0, 0.1, 0.3}, {0.7, 0.3, 0, 0.05}};
    // The worst peak of each pile, printed for whoever levels the sounds.
    std::vector<float> worst(piles.size(), 0);
    for (double musicAt : {0.0, 3.2, 7.7, 12.3, 20.1, 28.6}) {
        const Clip bed = MusicFrom(*music, musicAt);
        for (size_t p = 0; p < piles.size(); ++p)
            for (const auto& stagger : staggers) {
                std::vector<std::pair<Clip, double>> effects;
                for (size_t i = 0; i < piles[p].size(); ++i) {
                    ASSERT_TRUE(clips.count(piles[p][i])) << piles[p][i];
                    effects.emplace_back(clips[piles[p][i]], stagger[i]);
                }
                worst[p] = std::max(worst[p], MixedPeak(effects, bed));
            }
    }
    for (size_t p = 0; p < piles.size(); ++p) {
        std::string names;
        for (const std::string& n : piles[p]) names += (names.empty() ? "" : "+") + n;
        EXPECT_LT(worst[p], 1.0f) << names << " reaches full scale over the music";
        std::cout << "worst peak " << Db(worst[p]) << " dB: " << names << "\n";
    }
}

}  // namespace
