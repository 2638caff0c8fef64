#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioFile.h"
#include "platform/audio/OggVorbis.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every shipped Ogg sound decodes to what was synthesised: same rate, channels and length (so
// clips end on the same frame as before), and the same waveform within what a lossy encoder
// changes.
TEST(AudioFileTest, ShippedOggSoundsDecodeToTheirSynthesisedWaves) {
    int compared = 0;
    for (const auto& e : fs::directory_iterator(fs::path(PS_BINARY_DIR) / "tools/sounds")) {
        if (e.path().extension() != ".wav") continue;
        const std::string name = e.path().stem().string();
        std::string error;
        auto wav = engine::LoadAudioFile(e.path().string(), name, error);
        auto ogg = engine::LoadAudioFile((fs::path(PS_ASSET_DIR) / "sounds" / (name + ".ogg")).string(), name, error);
        ASSERT_TRUE(ogg && wav) << name << ": " << error;
        EXPECT_EQ(ogg->name, name);
        EXPECT_EQ(ogg->sampleRate, wav->sampleRate) << name;
        EXPECT_EQ(ogg->channels, wav->channels) << name;
        ASSERT_EQ(ogg->frameCount(), wav->frameCount()) << name;
        double signal = 0, noise = 0;
        for (size_t i = 0; i < wav->samples.size(); ++i) {
            signal += double(wav->samples[i]) * wav->samples[i];
            const double d = double(ogg->samples[i]) - wav->samples[i];
            noise += d * d;
        }
        ASSERT_GT(signal, 0) << name;
        // Measuring without decoding tells the same.
        const std::vector<uint8_t> bytes = ReadBytes(fs::path(PS_ASSET_DIR) / "sounds" / (name + ".ogg"));
        engine::OggVorbisInfo info;
        ASSERT_TRUE(engine::MeasureOggVorbis(bytes.data(), bytes.size(), info, error)) << name << ": " << error;
        EXPECT_EQ(info.sampleRate, ogg->sampleRate) << name;
        EXPECT_EQ(info.channels, ogg->channels) << name;
        EXPECT_EQ(info.frames, ogg->frameCount()) << name;
        // And so do the pages alone, which the window reads before its worker decodes.
        engine::OggVorbisInfo pages;
        ASSERT_TRUE(engine::ReadOggVorbisPages(bytes.data(), bytes.size(), pages, error)) << name << ": " << error;
        EXPECT_EQ(pages.sampleRate, info.sampleRate) << name;
        EXPECT_EQ(pages.channels, info.channels) << name;
        EXPECT_EQ(pages.frames, info.frames) << name;
        const double snr = noise > 0 ? 10 * std::log10(signal / noise) : 99;
        EXPECT_GT(snr, 15.0) << name << ": signal-to-noise in dB";
        ++compared;
    }
    EXPECT_GE(compared, 9);
}

TEST(AudioFileTest, RefusesWhatIsNotASoundWithAReason) {
    const std::vector<uint8_t> ogg = ReadBytes(fs::path(PS_ASSET_DIR) / "sounds/click.ogg");
    ASSERT_GT(ogg.size(), 200u);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    const Case cases[] = {
        {{}, "neither an Ogg Vorbis nor a WAVE file"},
        {text("ID3\x03 an mp3"), "neither an Ogg Vorbis nor a WAVE file"},
        {text("OggS and then nothing a decoder can read"), "not a readable Ogg Vorbis stream"},
        {std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60), "not a readable Ogg Vorbis stream"},
        {text("RIFF....WAVE"), "no format chunk"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(engine::DecodeAudio(c.bytes.data(), c.bytes.size(), "clip", error), nullptr) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
        // A damaged stream is refused the same way when it is only measured.
        engine::OggVorbisInfo info;
        if (c.bytes.size() >= 4 && std::string(c.bytes.begin(), c.bytes.begin() + 4) == "OggS") {
            std::string why;
            EXPECT_FALSE(engine::MeasureOggVorbis(c.bytes.data(), c.bytes.size(), info, why)) << c.message;
            EXPECT_NE(why.find(c.message), std::string::npos) << "got: " << why;
        }
    }
    std::string error;
    EXPECT_EQ(engine::LoadAudioFile("/nonexistent/sound.ogg", "clip", error), nullptr);
    EXPECT_EQ(error, "cannot open the file");
}

// Decoded on the worker, a clip is the same as one decoded at once; until then it has its
// measured length and no samples.
TEST(AudioFileTest, BackgroundDecodingGivesTheSameClipAfterItsMeasuredLength) {
    const char* names[] = {"click", "levelup", "door_open"};
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (const char* name : names) {
        std::string error;
        auto clip = engine::LoadAudioFileInBackground((fs::path(PS_ASSET_DIR) / "sounds" / (std::string(name) + ".ogg")).string(), name, error);
        ASSERT_NE(clip, nullptr) << name << ": " << error;
        clips.push_back(clip);
    }
    engine::WaitForBackgroundAudio();
    for (size_t i = 0; i < clips.size(); ++i) {
        std::string error;
        auto now = engine::LoadAudioFile((fs::path(PS_ASSET_DIR) / "sounds" / (std::string(names[i]) + ".ogg")).string(), names[i], error);
        ASSERT_NE(now, nullptr) << error;
        const engine::AudioClip& later = *clips[i];
        EXPECT_TRUE(later.ready()) << names[i];
        EXPECT_TRUE(later.decodeError.empty()) << later.decodeError;
        EXPECT_EQ(later.name, names[i]);
        EXPECT_EQ(later.sampleRate, now->sampleRate);
        EXPECT_EQ(later.channels, now->channels);
        EXPECT_EQ(later.measuredFrames, now->frameCount()) << names[i];
        EXPECT_EQ(later.samples, now->samples) << names[i];
    }
    std::string error;
    EXPECT_EQ(engine::LoadAudioFileInBackground("/nonexistent/sound.ogg", "clip", error), nullptr);
    EXPECT_EQ(error, "cannot open the file");
}

// Held (a window until its first picture), the worker decodes nothing; let go, it does.
TEST(AudioFileTest, AHeldWorkerDecodesNothingUntilLetGo) {
    engine::HoldBackgroundAudio(true);
    std::string error;
    auto clip = engine::LoadAudioFileInBackground((fs::path(PS_ASSET_DIR) / "sounds/click.ogg").string(), "click", error);
    ASSERT_NE(clip, nullptr) << error;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(clip->ready());
    engine::HoldBackgroundAudio(false);
    engine::WaitForBackgroundAudio();
    EXPECT_TRUE(clip->ready());
    EXPECT_FALSE(clip->samples.empty());
}

// A file whose headers pass but whose setup packet is damaged is taken at once and found out on
// the worker: it plays silent, and it is named on the log once, by the main thread, not again
// when it is played. Pages that are not a Vorbis stream are refused at once, as before.
TEST(AudioFileTest, ASoundThatFailsOnTheWorkerIsNamedOnceAndPlaysSilent) {
    std::vector<uint8_t> bytes = ReadBytes(fs::path(PS_ASSET_DIR) / "sounds/click.ogg");
    ASSERT_GT(bytes.size(), 200u);
    // The second page holds the comment and setup packets: zero its body.
    const size_t second = 27 + bytes[26] + bytes[27];
    ASSERT_EQ(std::string(bytes.begin() + second, bytes.begin() + second + 4), "OggS");
    size_t body = 0;
    for (size_t i = 0; i < bytes[second + 26]; ++i) body += bytes[second + 27 + i];
    std::fill(bytes.begin() + second + 27 + bytes[second + 26], bytes.begin() + second + 27 + bytes[second + 26] + body, 0);
    const fs::path dir = fs::temp_directory_path() / ("ps-audio-worker-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    const fs::path file = dir / "click.ogg";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    engine::LogCapture log;
    std::string error;
    auto clip = engine::LoadAudioFileInBackground(file.string(), "click", error);
    ASSERT_NE(clip, nullptr) << error;
    engine::WaitForBackgroundAudio();
    ASSERT_TRUE(clip->ready());
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_NE(clip->decodeError.find("not a readable Ogg Vorbis stream"), std::string::npos) << clip->decodeError;
    EXPECT_EQ(log.Text(), "");  // nothing from the worker itself
    engine::ReportBackgroundAudioErrors();
    engine::ReportBackgroundAudioErrors();
    engine::SoftwareMixer mixer(clip->sampleRate, 2);
    mixer.PlayOneShot(clip, 1);
    std::vector<float> out(256 * 2, 1.0f);
    mixer.Render(out.data(), 256);
    EXPECT_EQ(out, std::vector<float>(out.size(), 0.0f));
    EXPECT_EQ(log.Count("sound click"), 1) << log.Text();
    EXPECT_EQ(log.Count("sound click (" + file.string() + ": not a readable Ogg Vorbis stream): cannot be decoded; it plays silent"), 1)
        << log.Text();

    for (const char* junk : {"OggS and then nothing a decoder can read", "OggS"}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << junk;
        EXPECT_EQ(engine::LoadAudioFileInBackground(file.string(), "click", error), nullptr) << junk;
        EXPECT_EQ(error, "not a readable Ogg Vorbis stream") << junk;
    }
    fs::remove_all(dir);
}

// Long music is streamed as it plays: through the mixer it sounds as the whole decoded clip
// does, at the clip's rate and resampled, across its loop back to the start.
TEST(AudioFileTest, StreamedMusicMixesAsTheDecodedClipDoes) {
    const std::string path = (fs::path(PS_ASSET_DIR) / "sounds/music.ogg").string();
    std::string error;
    auto streamed = engine::LoadAudioFileInBackground(path, "music", error);
    ASSERT_NE(streamed, nullptr) << error;
    ASSERT_NE(streamed->encoded, nullptr);  // too long to be decoded whole
    EXPECT_TRUE(streamed->samples.empty());
    EXPECT_TRUE(streamed->ready());
    auto decoded = engine::LoadAudioFile(path, "music", error);
    ASSERT_NE(decoded, nullptr) << error;
    ASSERT_EQ(streamed->frameCount(), decoded->frameCount());
    for (int rate : {decoded->sampleRate, 48000}) {
        engine::SoftwareMixer a(rate, 2), b(rate, 2);
        a.PlayMusic(streamed, true);
        b.PlayMusic(decoded, true);
        // Past the end and round again, in blocks the size a sound device asks for.
        const int block = 1024;
        const size_t total = decoded->frameCount() * static_cast<size_t>(rate) / static_cast<size_t>(decoded->sampleRate) + 3 * block;
        std::vector<float> x(block * 2), y(block * 2);
        double worst = 0, energy = 0;
        for (size_t done = 0; done < total; done += block) {
            a.Render(x.data(), block);
            b.Render(y.data(), block);
            for (size_t i = 0; i < x.size(); ++i) {
                worst = std::max(worst, std::fabs(double(x[i]) - y[i]));
                energy += double(y[i]) * y[i];
            }
        }
        EXPECT_GT(energy, 1.0) << rate;    // it is not silence on both sides
        EXPECT_LT(worst, 1e-3) << rate;  // only the decoders' rounding differs
        EXPECT_NE(a.musicClip(), nullptr) << rate;  // still looping
    }
}

}  // namespace
