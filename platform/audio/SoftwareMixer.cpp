/*
 * Keeps one music voice and a fixed set of effect voices, and sums them into the caller's buffer.
 * Start fills a voice, opening a cursor for a clip that is streamed; Render then moves each live
 * voice through its clip and marks it ended when the clip runs out. Advance moves the same
 * positions without sound. A voice's position counts frames of its clip, not of the output, so
 * both scale by the ratio of the two rates.
 */
#include "platform/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {
// std::clamp would let NaN through, so a value that is not finite becomes silence.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

SoftwareMixer::SoftwareMixer(int outputRate, int outputChannels)
    : outputRate_(outputRate > 0 ? outputRate : 44100), outputChannels_(outputChannels == 1 ? 1 : 2) {
    warned_.reserve(kMaxVoices);  // Render does not allocate
}

int SoftwareMixer::Start(Voice& v, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    // The slot is emptied before the clip is checked, so a refused clip leaves it silent rather
    // than playing what it held. Returning 0 tells the caller that no voice was started.
    v = Voice{};
    if (!clip || clip->frameCount() == 0 || clip->sampleRate <= 0 || (clip->channels != 1 && clip->channels != 2))
        return 0;
    if (clip->encoded && clip->samples.empty()) {
        std::string error;
        auto cursor = OggCursor::Open(clip->encoded, error);
        if (!cursor) {
            Log::Warning("sound " + clip->name + " cannot be played: " + error);
            return 0;
        }
        v.stream = std::move(cursor);
    }
    v.clip = std::move(clip);
    v.volume = Clamp01(volume);
    v.loop = loop;
    v.id = nextId_++;
    if (nextId_ <= 0) nextId_ = 1;
    return v.id;
}

void SoftwareMixer::PlayMusic(std::shared_ptr<const AudioClip> clip, bool loop) { Start(music_, std::move(clip), 1, loop); }
void SoftwareMixer::StopMusic() { music_ = Voice{}; }
const AudioClip* SoftwareMixer::musicClip() const { return music_.live() ? music_.clip.get() : nullptr; }
void SoftwareMixer::SetMusicVolume(float volume) { musicVolume_ = Clamp01(volume); }

int SoftwareMixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    // A free voice, else the oldest one gives way.
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.live()) {
            slot = &v;
            break;
        }
    // Ids are handed out in rising order, so the smallest belongs to the voice started first.
    if (!slot) slot = &*std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) { return a.id < b.id; });
    return Start(*slot, std::move(clip), volume, false);
}

int SoftwareMixer::PlayLooping(std::shared_ptr<const AudioClip> clip, float volume) {
    int id = PlayOneShot(std::move(clip), volume);
    for (Voice& v : voices_)
        if (id && v.id == id) v.loop = true;
    return id;
}

void SoftwareMixer::StopVoice(int voice) {
    if (voice <= 0) return;
    // A voice's id goes when its slot is reused, so a stale id held by a caller does not stop the
    // newer sound.
    for (Voice& v : voices_)
        if (v.live() && v.id == voice) v = Voice{};
}

bool SoftwareMixer::isVoicePlaying(int voice) const {
    if (voice <= 0) return false;
    for (const Voice& v : voices_)
        if (v.live() && v.id == voice) return true;
    return false;
}

void SoftwareMixer::StopAllOneShots() {
    for (Voice& v : voices_) v = Voice{};
}

void SoftwareMixer::SetSfxVolume(float volume) { sfxVolume_ = Clamp01(volume); }

int SoftwareMixer::playingVoiceCount() const {
    int n = 0;
    for (const Voice& v : voices_)
        if (v.live()) ++n;
    return n;
}

bool SoftwareMixer::MixVoice(Voice& v, float gain, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    if (!clip.ready()) return true;  // still being decoded: the voice waits where it is
    if (v.stream) {
        OggCursor& stream = *v.stream;
        return MixFrames(v, gain, out, frames, [&stream](size_t i, float& l, float& r) { stream.Frame(i, l, r); });
    }
    if (clip.samples.empty()) {
        if (!clip.decodeError.empty() && !clip.decodeErrorNamed.load(std::memory_order_acquire) &&
            std::find(warned_.begin(), warned_.end(), &clip) == warned_.end()) {
            warned_.push_back(&clip);
            Log::Warning("sound " + clip.name + " plays silent: " + clip.decodeError);
        }
        // The position still moves, so a clip without samples ends when its sound would have.
        return AdvanceVoice(v, frames);  // measured only: silent
    }
    const float* s = clip.samples.data();
    const int ch = clip.channels;
    return MixFrames(v, gain, out, frames, [s, ch](size_t i, float& l, float& r) {
        l = s[i * ch];
        r = ch == 2 ? s[i * ch + 1] : l;
    });
}

template <class FrameAt>
bool SoftwareMixer::MixFrames(Voice& v, float gain, float* out, int frames, FrameAt frameAt) {
    const AudioClip& clip = *v.clip;
    const size_t count = clip.frameCount();
    // Clip frames per output frame: a 22050 Hz clip at 44100 Hz output moves by 0.5, so each of
    // its frames serves two output frames.
    const double step = static_cast<double>(clip.sampleRate) / outputRate_;
    for (int f = 0; f < frames; ++f) {
        if (v.position >= static_cast<double>(count)) {
            if (!v.loop) return false;
            // Keeps the part beyond the end, so a loop stays in time: position 1000.5 in a clip of
            // 1000 frames goes on from 0.5.
            v.position = std::fmod(v.position, static_cast<double>(count));
        }
        size_t i0 = static_cast<size_t>(v.position);
        size_t i1 = i0 + 1;
        // Past the last frame, a loop blends into its first frame, while a single play repeats the
        // last one instead of reading beyond the samples.
        if (i1 >= count) i1 = v.loop ? 0 : i0;
        // The share of the second frame: position 10.25 gives three quarters of frame 10 and one
        // quarter of frame 11.
        float t = static_cast<float>(v.position - static_cast<double>(i0));
        float l0, r0, l1, r1;
        frameAt(i0, l0, r0);
        frameAt(i1, l1, r1);
        float l = l0 + (l1 - l0) * t;
        float r = r0 + (r1 - r0) * t;
        if (outputChannels_ == 2) {
            out[2 * f] += l * gain;
            out[2 * f + 1] += r * gain;
        } else {
            out[f] += 0.5f * (l + r) * gain;
        }
        v.position += step;
    }
    // Reports the end in the same call that reaches it, so the voice does not count as live until
    // the next one.
    if (!v.loop && v.position >= static_cast<double>(count)) return false;
    return true;
}

bool SoftwareMixer::AdvanceVoice(Voice& v, int frames) {
    const double count = static_cast<double>(v.clip->frameCount());
    // Covers the whole step at once: 441 output frames at 44100 Hz move a 22050 Hz clip on by
    // 220.5 frames. One fmod is enough even if a loop wraps several times.
    v.position += frames * (static_cast<double>(v.clip->sampleRate) / outputRate_);
    if (v.position < count) return true;
    if (!v.loop) return false;
    v.position = std::fmod(v.position, count);
    return true;
}

void SoftwareMixer::Render(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * outputChannels_, 0.0f);
    if (music_.live() && !MixVoice(music_, music_.volume * musicVolume_, out, frames)) music_.ended = true;
    for (Voice& v : voices_)
        if (v.live() && !MixVoice(v, v.volume * sfxVolume_, out, frames)) v.ended = true;
    // Clamped only once all voices are in: 0.8, 0.8 and -0.7 sum to 0.9, where clamping after each
    // voice would give 0.3.
    for (size_t i = 0, n = static_cast<size_t>(frames) * outputChannels_; i < n; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SoftwareMixer::Render(int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    // The block holds 1024 samples, so each pass covers up to 512 stereo frames or 1024 mono ones.
    const int perBlock = static_cast<int>(block_.size()) / outputChannels_;
    while (frames > 0) {
        int n = std::min(frames, perBlock);
        Render(block_.data(), n);
        // The float Render has clamped to -1..1, so the result stays within -32767..32767 and fits
        // the type.
        for (int i = 0; i < n * outputChannels_; ++i) out[i] = static_cast<int16_t>(std::lround(block_[i] * 32767.0f));
        out += n * outputChannels_;
        frames -= n;
    }
}

void SoftwareMixer::Advance(int frames) {
    if (frames <= 0) return;
    if (music_.live() && !AdvanceVoice(music_, frames)) music_.ended = true;
    for (Voice& v : voices_)
        if (v.live() && !AdvanceVoice(v, frames)) v.ended = true;
}

}  // namespace engine
