#include "platform/audio/AudioFile.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/audio/OggVorbis.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"

namespace engine {

std::shared_ptr<AudioClip> DecodeAudio(const uint8_t* data, size_t size, const std::string& name, std::string& error) {
    if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeOggVorbis(data, size, name, error);
    if (data && size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size, name, error);
    error = "neither an Ogg Vorbis nor a WAVE file";
    return nullptr;
}

std::shared_ptr<AudioClip> LoadAudioFile(const std::string& path, const std::string& name, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        error = "cannot open the file";
        return nullptr;
    }
    return DecodeAudio(bytes.data(), bytes.size(), name, error);
}

std::shared_ptr<AudioClip> MeasureAudioFile(const std::string& path, const std::string& name, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    char head[4] = {};
    in.read(head, 4);
    if (in.gcount() == 4 && std::memcmp(head, "RIFF", 4) == 0) return MeasureWavFile(path, name, error);
    if (in.gcount() != 4 || std::memcmp(head, "OggS", 4) != 0) {
        error = "neither an Ogg Vorbis nor a WAVE file";
        return nullptr;
    }
    in.close();
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        error = "cannot read the file";
        return nullptr;
    }
    OggVorbisInfo info;
    if (!MeasureOggVorbis(bytes.data(), bytes.size(), info, error)) return nullptr;
    auto clip = AudioClip::Create(name, info.sampleRate, info.channels, {});
    clip->measuredFrames = info.frames;
    return clip;
}

namespace {

// Clips whose decoding failed on the worker, for the main thread to name (the log is not
// written from the worker); `failed` spares the main loop the lock while there is none.
std::mutex failedMutex;
std::vector<std::shared_ptr<AudioClip>> failedClips;
std::atomic<bool> failed{false};

void DecodeInto(const std::shared_ptr<AudioClip>& clip, const std::string& path) {
    std::string error;
    auto decoded = LoadAudioFile(path, clip->name, error);
    const bool ok = decoded && decoded->channels == clip->channels && decoded->sampleRate == clip->sampleRate;
    if (ok) {
        clip->samples = std::move(decoded->samples);
    } else {
        clip->decodeError = path + ": " + (decoded ? "the file changed while it was read" : error);
    }
    clip->pending.store(false, std::memory_order_release);
    if (!ok) {
        std::lock_guard lock(failedMutex);
        failedClips.push_back(clip);
        failed.store(true, std::memory_order_release);
    }
}

// What LoadAudioFileInBackground needs to know at once: the kind of file, rate, channels and
// length, read from the headers only (the worker's decoding finds what else is wrong).
std::shared_ptr<AudioClip> PeekAudioFile(const std::string& path, const std::string& name,
                                         std::vector<uint8_t>& bytes, std::string& error) {
    if (!ReadFileBytes(path, bytes)) {
        error = "cannot open the file";
        return nullptr;
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return MeasureWavFile(path, name, error);
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        error = "neither an Ogg Vorbis nor a WAVE file";
        return nullptr;
    }
    OggVorbisInfo info;
    if (!ReadOggVorbisPages(bytes.data(), bytes.size(), info, error)) return nullptr;
    auto clip = AudioClip::Create(name, info.sampleRate, info.channels, {});
    clip->measuredFrames = info.frames;
    return clip;
}

// Clips longer than this are streamed rather than decoded.
constexpr double kStreamAfterSeconds = 10;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// One worker for the whole process, started on first use; it ends with the process (what it
// has not decoded by then nobody hears).
class AudioDecoder {
public:
    static AudioDecoder& Instance() {
        static AudioDecoder decoder;
        return decoder;
    }
    void Add(std::shared_ptr<AudioClip> clip, std::string path) {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(clip), std::move(path)});
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
        wake_.notify_all();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        held_ = false;  // who waits for the sounds wants them decoded now
        wake_.notify_all();
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    void Hold(bool hold) {
        std::lock_guard lock(mutex_);
        held_ = hold;
        wake_.notify_all();
    }
    ~AudioDecoder() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            jobs_.clear();
            wake_.notify_all();
        }
        if (worker_.joinable()) worker_.join();
    }

private:
    struct Job {
        std::shared_ptr<AudioClip> clip;
        std::string path;
    };
    void Run() {
#ifdef __linux__
        // Idle priority: on a busy or single core the frames come first, the sounds in the gaps
        // between them (the main loop waits for the display every frame).
        sched_param idle{};
        sched_setscheduler(0, SCHED_IDLE, &idle);
#endif
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || (!jobs_.empty() && !held_); });
            if (stop_) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            DecodeInto(job.clip, job.path);
            job = {};
            lock.lock();
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false, stop_ = false, held_ = false;
    std::thread worker_;
};

}  // namespace

std::shared_ptr<AudioClip> LoadAudioFileInBackground(const std::string& path, const std::string& name,
                                                     std::string& error) {
    // With a worker to decode, the headers are all that is read now; without one (the browser
    // build) the file is measured as the runner measures it and then decoded at once.
    std::vector<uint8_t> bytes;
    auto clip = kThreads ? PeekAudioFile(path, name, bytes, error) : MeasureAudioFile(path, name, error);
    if (!clip) return nullptr;
    // Long music is kept as its file and decoded as it plays: whole, it would take megabytes.
    if (clip->sampleRate > 0 && clip->measuredFrames > static_cast<size_t>(kStreamAfterSeconds * clip->sampleRate)) {
        if (bytes.empty()) ReadFileBytes(path, bytes);
        if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
            // Where only the pages were read, the stream must open as a decoder before it is kept.
            OggVorbisInfo info;
            if (kThreads && !MeasureOggVorbis(bytes.data(), bytes.size(), info, error)) return nullptr;
            if (kThreads) clip->measuredFrames = info.frames;
            clip->encoded = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
            return clip;
        }
    }
    if (!kThreads) return LoadAudioFile(path, name, error);
    bytes = {};
    clip->pending.store(true, std::memory_order_release);
    try {
        AudioDecoder::Instance().Add(clip, path);
    } catch (const std::system_error&) {
        // No thread to be had: decode now rather than never.
        DecodeInto(clip, path);
    }
    return clip;
}

void HoldBackgroundAudio(bool hold) {
    if (kThreads) AudioDecoder::Instance().Hold(hold);
}

void WaitForBackgroundAudio() {
    if (kThreads) AudioDecoder::Instance().WaitIdle();
}

void ReportBackgroundAudioErrors() {
    if (!failed.load(std::memory_order_acquire)) return;
    std::vector<std::shared_ptr<AudioClip>> clips;
    {
        std::lock_guard lock(failedMutex);
        clips.swap(failedClips);
        failed.store(false, std::memory_order_release);
    }
    for (const auto& clip : clips) {
        clip->decodeErrorNamed.store(true, std::memory_order_release);
        Log::Error("sound " + clip->name + " (" + clip->decodeError + "): cannot be decoded; it plays silent");
    }
}

}  // namespace engine
