/*
 * Checks sound playback by rendering small blocks and comparing them with values worked out by
 * hand: clips with constant samples and low rates make gains and lengths readable from the output.
 * Some tests drive a software mixer directly, where rendering is what moves voices forward;
 * another plays audio sources through an engine and lets its frames end the sounds. The WAV tests
 * build files byte by byte in memory and decode them. Measuring a file without decoding is then
 * held to the same lengths and, through a shared table of bad files, the same refusals.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../assets/TempFolder.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"

namespace {

using engine::AudioClip;

// A clip holding one value, so mixed output shows gains directly.
std::shared_ptr<AudioClip> Constant(const std::string& name, float value, int frames, int rate = 100, int channels = 1) {
    // The sample count is frames times channels, so frames sets the length whatever the layout: 10
    // frames at the default rate last 0.1 s. Zero frames gives a clip with no samples, to which a
    // test can then give a length through measuredFrames.
    return AudioClip::Create(name, rate, channels, std::vector<float>(static_cast<size_t>(frames * channels), value));
}

// Moves the mixer on by this many frames, so successive calls continue one another and some tests
// call it only to let time pass. Channels are interleaved: in stereo, out[0] and out[1] are the
// left and right of the first frame.
std::vector<float> Render(engine::SoftwareMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames * mixer.outputChannels()));
    mixer.Render(out.data(), frames);
    return out;
}

TEST(MixerTest, OneShotsOverlapUnderTheirOwnAndTheSfxVolume) {
    engine::SoftwareMixer mixer(100, 2);
    auto a = Constant("a", 0.2f, 10);
    auto b = Constant("b", 0.2f, 4);
    int first = mixer.PlayOneShot(a, 1.0f);
    int second = mixer.PlayOneShot(b, 0.5f);
    EXPECT_NE(first, second);
    // Four frames are the whole of b but not of a, which is why only the first voice is still
    // playing afterwards.
    std::vector<float> out = Render(mixer, 4);
    EXPECT_NEAR(out[0], 0.2f + 0.1f, 1e-6);  // both, left
    EXPECT_NEAR(out[1], 0.3f, 1e-6);         // a mono clip plays on both sides
    EXPECT_FALSE(mixer.isVoicePlaying(second));
    EXPECT_TRUE(mixer.isVoicePlaying(first));

    mixer.SetSfxVolume(0.5f);
    // Only a is left, and 0.2 at half volume gives 0.1: the effects volume also reaches voices
    // that started before it was set.
    out = Render(mixer, 2);
    EXPECT_NEAR(out[0], 0.1f, 1e-6);
    mixer.SetSfxVolume(7);  // volumes stay within 0..1
    EXPECT_FLOAT_EQ(mixer.sfxVolume(), 1);

    // The sum is clamped to the output range.
    for (int i = 0; i < 8; ++i) mixer.PlayOneShot(Constant("loud", 0.9f, 4));
    // Unclamped, the eight loud voices would add up to 7.2, plus 0.2 from a, which still has four
    // of its ten frames.
    out = Render(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

// A clip still being decoded holds its voice at the start, so music asked for at once begins
// whole once it is in; a clip whose decoding failed plays its length silent and says why once.
TEST(MixerTest, PendingClipsWaitAndFailedOnesPlaySilentWithAReason) {
    engine::SoftwareMixer mixer(100, 1);
    auto clip = Constant("tune", 0, 0);
    // No samples, a known length and the pending flag together stand for a clip whose decoding has
    // not finished.
    clip->measuredFrames = 6;
    clip->pending = true;
    mixer.PlayMusic(clip, false);
    // Fifty frames are far more than the clip's six, so a voice that moved on while pending would
    // have ended by now.
    EXPECT_EQ(Render(mixer, 50), std::vector<float>(50, 0.0f));
    EXPECT_EQ(mixer.musicClip(), clip.get());  // still waiting, not ended
    clip->samples = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    clip->pending = false;
    std::vector<float> out = Render(mixer, 8);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 6), std::vector<float>(6, 0.5f));  // from its first frame
    EXPECT_EQ(out[6], 0.0f);

    auto broken = Constant("door_open", 0, 0);
    // Here pending stays false and the samples stay empty, so the length comes from
    // measuredFrames: five frames leave the voice playing and five more end it.
    broken->measuredFrames = 10;
    broken->decodeError = "door_open.ogg: not a readable Ogg Vorbis stream";
    engine::LogCapture log;
    const int voice = mixer.PlayOneShot(broken, 1);
    EXPECT_EQ(Render(mixer, 5), std::vector<float>(5, 0.0f));
    EXPECT_TRUE(mixer.isVoicePlaying(voice));
    Render(mixer, 5);
    EXPECT_FALSE(mixer.isVoicePlaying(voice));
    // The second play is there to show that the message is not logged again.
    mixer.PlayOneShot(broken, 1);
    Render(mixer, 5);
    EXPECT_EQ(log.Count("sound door_open plays silent: door_open.ogg: not a readable Ogg Vorbis stream"), 1) << log.Text();
}

TEST(MixerTest, MusicLoopsUntilStoppedAndHasItsOwnVolume) {
    engine::SoftwareMixer mixer(100, 1);
    auto music = AudioClip::Create("m", 100, 1, {0.1f, 0.2f, 0.3f});
    mixer.PlayMusic(music, true);
    mixer.SetMusicVolume(0.5f);
    mixer.SetSfxVolume(0);  // does not touch the music
    // Seven frames are two passes over the three samples and the first one once more, each at half
    // volume.
    std::vector<float> out = Render(mixer, 7);
    std::vector<float> expected = {0.05f, 0.1f, 0.15f, 0.05f, 0.1f, 0.15f, 0.05f};
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
    EXPECT_EQ(mixer.musicClip(), music.get());
    mixer.StopMusic();
    EXPECT_EQ(mixer.musicClip(), nullptr);

    mixer.PlayMusic(music, false);  // once: the channel is free after the clip
    // Exactly the clip's length: the channel is free as soon as the last frame is rendered, not
    // one block later.
    Render(mixer, 3);
    EXPECT_EQ(mixer.musicClip(), nullptr);
}

TEST(MixerTest, ClipsAtOtherRatesKeepTheirLengthAndInt16OutputIsScaled) {
    engine::SoftwareMixer mixer(200, 2);
    // Ten frames at rate 100 fill 20 at the mixer's 200, so the voice must outlast 19 frames and
    // end with the next.
    int voice = mixer.PlayOneShot(Constant("slow", 0.5f, 10, 100));  // 0.1 s
    Render(mixer, 19);
    EXPECT_TRUE(mixer.isVoicePlaying(voice));
    Render(mixer, 1);
    EXPECT_FALSE(mixer.isVoicePlaying(voice));

    // The slow voice has ended, so this single stereo frame is the whole output, with its left
    // sample in pcm[0] and its right in pcm[1].
    mixer.PlayOneShot(AudioClip::Create("st", 200, 2, {0.5f, -0.25f}));
    int16_t pcm[2] = {};
    mixer.Render(pcm, 1);
    EXPECT_EQ(pcm[0], 16384);
    EXPECT_EQ(pcm[1], -8192);
}

TEST(MixerTest, TheRecordingMixerListsEffectsInOrderUntilTaken) {
    engine::RecordingMixer mixer;
    mixer.PlayMusic(Constant("BackgroundMusic", 0, 10));
    mixer.PlayOneShot(Constant("PlayerJump", 0, 10));
    mixer.PlayOneShot(Constant("PlayerJump", 0, 10));
    mixer.PlayOneShot(Constant("UIclick", 0, 10));
    // Music is left out of the list, while a repeated effect appears once for each play. Taking
    // the list empties it.
    EXPECT_EQ(mixer.TakePlayed(), (std::vector<std::string>{"PlayerJump", "PlayerJump", "UIclick"}));
    EXPECT_TRUE(mixer.TakePlayed().empty());
    EXPECT_EQ(mixer.musicClip()->name, "BackgroundMusic");
}

TEST(AudioSourceTest, SourcesPlayOnTheirChannelAndEndWithTheFrameClock) {
    engine::Engine e;
    e.OpenScene(0, "audio", false);
    auto* music = e.CreateObject("Music")->AddComponent<engine::AudioSource>();
    music->channel = engine::AudioChannel::Music;
    music->loop = true;
    // As long as the door sound below, so only the loop keeps the music playing once that sound
    // has ended.
    music->clip = Constant("BackgroundMusic", 0.1f, 4410, 44100);
    auto* sfx = e.CreateObject("Sfx")->AddComponent<engine::AudioSource>();
    sfx->clip = Constant("Door", 0.1f, 4410, 44100);  // 0.1 s

    engine::Mixer& mixer = e.Service<engine::AudioSystem>().mixer();
    music->Play();
    music->SetVolume(0.25f);
    sfx->Play();
    sfx->PlayOneShot(Constant("PlayerJump", 0.1f, 441, 44100), 0.5f);
    // The music source's volume becomes the mixer's music volume, while the 0.5 given to
    // PlayOneShot belongs to that one sound and leaves its source at 1.
    EXPECT_FLOAT_EQ(mixer.musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sfx->volume(), 1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(sfx->isPlaying());

    // Six frames make exactly 0.1 s; the seventh puts the end clearly behind, whatever the
    // rounding.
    for (int i = 0; i < 7; ++i) e.RunFrame(1.0 / 60);  // 0.117 s
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(e.Service<engine::AudioSystem>().recorder()->TakePlayed(), (std::vector<std::string>{"Door", "PlayerJump"}));
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(mixer.musicClip(), nullptr);
}

// --- WAV files ----------------------------------------------------------------------------

std::string Wav(int channels, int bits, int rate, const std::string& data, bool extraChunk = false, int format = 1) {
    // WAVE numbers are little-endian, so the low byte goes first, whatever the byte order of the
    // machine.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The 16 is the size of the fields after it: format (1 is PCM), channels, rate, bytes per
    // second, bytes per frame and bits per sample. Stereo 8-bit at 8000 gives 16000 bytes per
    // second and 2 per frame.
    std::string fmt = "fmt " + u32(16) + u16(static_cast<uint16_t>(format)) + u16(static_cast<uint16_t>(channels)) +
                      u32(static_cast<uint32_t>(rate)) + u32(static_cast<uint32_t>(rate * channels * bits / 8)) +
                      u16(static_cast<uint16_t>(channels * bits / 8)) + u16(static_cast<uint16_t>(bits));
    // Chunks start at even offsets, so the three bytes are followed by a pad byte their size does
    // not count. A reader that skips only three would look for the next chunk one byte too early.
    std::string list = extraChunk ? "LIST" + u32(3) + "abc" + std::string(1, '\0') : "";
    std::string body = "WAVE" + list + fmt + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    // The RIFF size counts what follows it, from "WAVE" on, not its own eight bytes.
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

std::shared_ptr<AudioClip> Decode(const std::string& bytes, std::string& error) {
    return engine::DecodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "clip", error);
}

TEST(WavTest, ReadsPcm8And16MonoAndStereo) {
    std::string error;
    // The length is given because the data holds zero bytes, where a plain literal would stop.
    // 0x4000 is 16384 of 32768, so 0.5, and 0xc000 is the same below zero.
    auto mono16 = Decode(Wav(1, 16, 22050, std::string("\x00\x40\x00\xc0", 4)), error);
    ASSERT_TRUE(mono16) << error;
    EXPECT_EQ(mono16->sampleRate, 22050);
    EXPECT_EQ(mono16->samples, (std::vector<float>{0.5f, -0.5f}));

    // 8-bit samples are unsigned with silence at 128: 0xc0 is 64 above it, so 64 / 128 = 0.5, and
    // 0x40 is 64 below.
    auto stereo8 = Decode(Wav(2, 8, 8000, std::string("\x80\xc0\x40\x80", 4), true), error);  // after an odd-sized chunk
    ASSERT_TRUE(stereo8) << error;
    EXPECT_EQ(stereo8->channels, 2);
    EXPECT_EQ(stereo8->frameCount(), 2u);
    EXPECT_EQ(stereo8->samples, (std::vector<float>{0, 0.5f, -0.5f, 0}));

    // A data chunk cut short keeps the whole frames that are there.
    std::string cut = Wav(1, 16, 8000, std::string(6, '\0'));
    // Three of the six data bytes remain, which is one 16-bit frame and half of another, while the
    // header still promises six.
    cut.resize(cut.size() - 3);
    auto truncated = Decode(cut, error);
    ASSERT_TRUE(truncated) << error;
    EXPECT_EQ(truncated->frameCount(), 1u);
}

// The reason is a fragment the error must contain, not the whole message.
struct BadWav {
    std::string bytes;
    std::string reason;
};
// The cut at 20 bytes keeps the 12-byte file header and the 8-byte chunk header but none of the
// format fields. The last entry ends right after "WAVE", and its length is given because it
// contains zeros.
std::vector<BadWav> BadWavs() {
    return {
        {"", "not a WAVE file"},
        {"RIFF....AVI LIST", "not a WAVE file"},
        {Wav(1, 24, 8000, "abc"), "24-bit"},
        {Wav(6, 16, 8000, ""), "6 channels"},
        {Wav(1, 16, 8000, "", false, 3), "not PCM"},
        {Wav(1, 16, 0, ""), "sample rate 0"},
        {Wav(1, 16, 8000, "ab").substr(0, 20), "format chunk is too short"},
        {std::string("RIFF\x04\0\0\0WAVE", 12), "no format chunk"},
    };
}

TEST(WavTest, RefusesWhatItCannotPlayWithAReason) {
    for (const BadWav& c : BadWavs()) {
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

// The headless runner only measures clips: it must see the same lengths, and refuse the same
// files for the same reasons, as a decoding front end.
TEST(WavTest, MeasuringAgreesWithDecoding) {
    TempFolder folder;
    std::string cut = Wav(1, 16, 8000, std::string(6, '\0'));
    cut.resize(cut.size() - 3);
    const std::string good[] = {Wav(1, 16, 22050, std::string("\x00\x40\x00\xc0", 4)),
                                Wav(2, 8, 8000, std::string("\x80\xc0\x40\x80", 4), true), cut};
    for (const std::string& bytes : good) {
        // Measuring takes a path, so the bytes go through a real file, which each round
        // overwrites.
        folder.Write("clip.wav", bytes);
        std::string error;
        auto decoded = Decode(bytes, error);
        ASSERT_TRUE(decoded) << error;
        auto measured = engine::MeasureWavFile(folder / "clip.wav", "clip", error);
        ASSERT_TRUE(measured) << error;
        // With no samples kept, the frame count compared next has to come from the measured
        // length.
        EXPECT_TRUE(measured->samples.empty());
        EXPECT_EQ(measured->frameCount(), decoded->frameCount());
        EXPECT_EQ(measured->channels, decoded->channels);
        EXPECT_EQ(measured->sampleRate, decoded->sampleRate);
        EXPECT_DOUBLE_EQ(measured->length(), decoded->length());
    }
    for (const BadWav& c : BadWavs()) {
        folder.Write("bad.wav", c.bytes);
        std::string error;
        EXPECT_FALSE(engine::MeasureWavFile(folder / "bad.wav", "bad", error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
    std::string error;
    // Only the measuring side opens files, so a missing one is checked here and not in the shared
    // table.
    EXPECT_FALSE(engine::MeasureWavFile(folder / "missing.wav", "missing", error));
    EXPECT_EQ(error, "cannot open the file");
}

// A measured clip plays silent for as long as the decoded one would.
TEST(MixerTest, AMeasuredClipLastsItsLength) {
    engine::SoftwareMixer mixer(8000, 2);
    auto clip = engine::AudioClip::Create("measured", 8000, 1, {});
    clip->measuredFrames = 100;
    mixer.PlayOneShot(clip);
    // Starting from ones shows that Render writes the silence itself and does not just leave the
    // buffer alone.
    std::vector<float> out(2 * 60, 1.0f);
    mixer.Render(out.data(), 60);
    EXPECT_EQ(out, std::vector<float>(2 * 60, 0.0f));
    EXPECT_EQ(mixer.playingVoiceCount(), 1);
    // After 60 of the 100 frames, 40 remain, so this block runs past the end and frees the voice.
    mixer.Render(out.data(), 60);
    EXPECT_EQ(mixer.playingVoiceCount(), 0);
}

}  // namespace
