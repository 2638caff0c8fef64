// One frame of the real gameplay scene on the headless front end, at difficulty level 7 with
// every stream of the spawn scheduler running and a power mode active, played by the autoplay
// bot. Prints the median and 99th percentile frame time and the heap allocations per frame in the
// steady state (the goal is under 10 microseconds, a p99 under 50, and none), then the allocations
// over a long stretch of play from level 1; the benchmarks that follow report the same as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "content/RunnerView.h"
#include "content/Scenes.h"
#include "content/gameplay/GameplayScene.h"
#include "game/core/DifficultyManager.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/core/Log.h"
#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"

namespace {

using Clock = std::chrono::steady_clock;

class GameplayRun {
public:
    // toLevel7: played on to level 7 and past every first-time growth before it is handed over;
    // otherwise handed over right after the scene's load, at level 1.
    explicit GameplayRun(eGamePowerMode mode, bool toLevel7 = true) : mode_(mode) {
        char pattern[] = "/tmp/penguin-shaft-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        dataDir_ = pattern;
        GameManager::ResetClassFields();
        engine_ = std::make_unique<engine::Engine>();
        engine::Engine& e = *engine_;
        e.Service<engine::Screen>().SetSize(1080, 1920);
        e.Service<engine::AssetCatalogue>().SetDecodeMedia(false);
        e.Service<engine::Input>();
        e.Service<engine::UISystem>();
        // The mixer a device mixes with: a recording one would keep a list of every sound played.
        e.Service<engine::AudioSystem>().SetMixer(std::make_unique<engine::SoftwareMixer>(44100, 2), true);
        e.Service<engine::DeviceService>().SetDevice(std::make_unique<engine::HeadlessDevice>("English", dataDir_));
        content::RegisterRunnerView(e.Service<engine::RunnerReport>());
        e.random().Seed(7);
        content::RegisterScenes(e.Service<engine::SceneManager>());
        auto& prefs = e.Service<engine::PreferenceStore>();
        prefs.Open(dataDir_);
        // A returning player: the first game's and first rescue's tutorial pages are seen, and
        // the counts a first level-up and first fish write are there (as the defaults).
        prefs.SetInt("FirstGame", 1);
        prefs.SetInt("FirstPenguin", 1);
        prefs.SetInt("Level", 1);
        prefs.SetInt("Coins", 0);
        e.Service<engine::SceneManager>().LoadSceneNow(content::kGameplayScene);
        if (!toLevel7) return;
        // Level 7 comes 54 s of game time into the scene; the bot keeps a run going meanwhile.
        for (int i = 0; i < 60 * 120 && DifficultyManager::difficultyScale < 7; ++i) Frame();
        // Past every first-time growth: pools in rotation, every stream at its shortest interval.
        for (int i = 0; i < 600; ++i) Frame();
    }
    ~GameplayRun() {
        engine_.reset();
        GameManager::ResetClassFields();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // Brings the run back to the measured situation (playing, the power mode on) when a death or
    // the mode's timed end has left it. Not measured.
    void Keep() {
        for (int i = 0; i < 60 * 10 && GameManager::GAME_STATE() != eGameState::playing; ++i) Frame();
        if (GameManager::GAME_POWER_MODE() == eGamePowerMode::None) {
            // In play the next power-up is 17 s or more away, so what the last mode left (a
            // chain of mirrored killers checking the mode after its wait) has ended by then;
            // a few seconds are enough for that.
            for (int i = 0; i < 60 * 3; ++i) Frame();
            StartMode(mode_);
        }
    }

    // One measured frame: the bot's taps are queued first, as the runner does, outside the time.
    double TimedFrame() {
        Bot();
        const Clock::time_point start = Clock::now();
        engine_->RunFrame(1.0 / 60);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // One frame as play goes: the bot taps, and a run that ended is restarted by it.
    void Frame() {
        Bot();
        engine_->RunFrame(1.0 / 60);
    }
    // The bot's part of a frame, then the game's; only the second is the game's frame.
    void Bot() {
        auto& report = engine_->Service<engine::RunnerReport>();
        if (report.autoplayBot()) report.autoplayBot()(*engine_);
    }
    void GameFrame() { engine_->RunFrame(1.0 / 60); }
    // Starts the given power mode now, as a power-up picked up would.
    void StartMode(eGamePowerMode mode) {
        ForceNextPower(mode);
        GameManager::GAME_POWER_MODE(mode);
        ++modeStarts;
    }

    eGamePowerMode mode() const { return mode_; }
    int modeStarts = 0;

private:
    // Reseeds the random source so that the next power-up draw gives the mode; a fresh seed
    // each time, so the runs that follow differ.
    void ForceNextPower(eGamePowerMode mode) {
        for (;; ++nextSeed_) {
            engine::Random r(nextSeed_);
            if (r.Range(1, 5) == static_cast<int>(mode)) break;
        }
        engine_->random().Seed(nextSeed_++);
    }

    eGamePowerMode mode_;
    std::string dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    uint64_t nextSeed_ = 1;
};

const eGamePowerMode kModes[] = {eGamePowerMode::JumpUpwards, eGamePowerMode::Reverse, eGamePowerMode::ChangeToLava,
                                 eGamePowerMode::IceCavePortal};

// The frame time `percent` of the sorted, non-empty times stay at or under (50: the median).
double Percentile(const std::vector<double>& sorted, size_t percent) {
    return sorted[sorted.size() * percent / 100];
}

void BM_GameplayFrame(benchmark::State& state) {
    GameplayRun run(kModes[state.range(0)]);
    uint64_t allocations = 0;
    // Every frame's time, for the median and the 99th percentile; made room for up front so the
    // record itself never allocates between frames.
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        run.Keep();
        uint64_t before = bench::AllocationCount();
        const double seconds = run.TimedFrame();
        allocations += bench::AllocationCount() - before;
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    state.SetLabel(PowerModeName(run.mode()));
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["p50_us"] = benchmark::Counter(Percentile(times, 50) * 1e6);
    state.counters["p99_us"] = benchmark::Counter(Percentile(times, 99) * 1e6);
}
BENCHMARK(BM_GameplayFrame)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A long steady stretch per mode: median and 99th percentile frame time, allocations per frame.
void Summary(eGamePowerMode mode) {
    GameplayRun run(mode);
    const int frames = 3000;
    std::vector<double> times;
    times.reserve(frames);
    uint64_t allocations = 0, allocatingFrames = 0;
    // PS_ALLOC_TRACE=1 also prints where the measured frames allocate (timing is then off).
    const bool trace = std::getenv("PS_ALLOC_TRACE") != nullptr;
    for (int i = 0; i < frames; ++i) {
        run.Keep();
        uint64_t before = bench::AllocationCount();
        bench::TraceAllocations(trace);
        times.push_back(run.TimedFrame());
        bench::TraceAllocations(false);
        uint64_t n = bench::AllocationCount() - before;
        allocations += n;
        allocatingFrames += n > 0;
    }
    std::sort(times.begin(), times.end());
    std::printf("gameplay frame, level %d, %-13s median %6.2f us, p99 %6.2f us, heap allocations %.3f per frame "
                "(%llu of %d frames allocate), mode started %d times\n",
                DifficultyManager::difficultyScale, PowerModeName(mode), Percentile(times, 50) * 1e6,
                Percentile(times, 99) * 1e6, double(allocations) / frames,
                static_cast<unsigned long long>(allocatingFrames), frames, run.modeStarts);
}

int gRescues = 0;
int gDifficultySteps = 0;
void CountRescue(engine::Vec2) { ++gRescues; }
void CountDifficultyStep() { ++gDifficultySteps; }

// Ten minutes of play from the scene's first frame: every level-up from level 1, rescues, each
// power mode in turn (one starts a few seconds after the last ended), and the deaths and
// restarts the bot meets. Every frame that begins and ends in play counts, at any level, once a
// run has played its first three seconds (the scene's load finishes then: pools, skins); the
// frames of a death and of the restarted scene's load do not. Prints allocations per frame.
void LongRun() {
    GameplayRun run(kModes[0], false);
    GameManager::SAVED_PENGUIN_EVENT.Subscribe(&CountRescue);
    DifficultyManager::DIFFICULTY_CHANGE_EVENT.Subscribe(&CountDifficultyStep);
    int level = engine::PlayerPrefs::GetInt(PreferenceKeys::Level, 1), levelUps = 0;
    const int frames = 36000;
    const bool trace = std::getenv("PS_ALLOC_TRACE") != nullptr;
    uint64_t allocations = 0, allocatingFrames = 0;
    int counted = 0, deaths = 0, idle = 0, settled = 0;
    constexpr int kLoadFrames = 180;
    size_t nextMode = 0;
    int starts[4] = {};
    for (int i = 0; i < frames; ++i) {
        const bool inPlay = GameManager::GAME_STATE() == eGameState::playing;
        settled = inPlay ? settled + 1 : 0;
        const bool playing = inPlay && settled > kLoadFrames;
        if (inPlay && GameManager::GAME_POWER_MODE() == eGamePowerMode::None && ++idle >= 60 * 4) {
            idle = 0;
            ++starts[nextMode];
            run.StartMode(kModes[nextMode]);
            nextMode = (nextMode + 1) % 4;
        }
        run.Bot();
        const uint64_t before = bench::AllocationCount();
        bench::TraceAllocations(trace && playing);
        run.GameFrame();
        bench::TraceAllocations(false);
        const uint64_t n = bench::AllocationCount() - before;
        const int nowLevel = engine::PlayerPrefs::GetInt(PreferenceKeys::Level, 1);
        levelUps += nowLevel > level;
        level = nowLevel;
        if (!playing) continue;
        if (GameManager::GAME_STATE() != eGameState::playing) {
            ++deaths;
            continue;
        }
        ++counted;
        allocations += n;
        allocatingFrames += n > 0;
    }
    GameManager::SAVED_PENGUIN_EVENT.Unsubscribe(&CountRescue);
    DifficultyManager::DIFFICULTY_CHANGE_EVENT.Unsubscribe(&CountDifficultyStep);
    std::printf("gameplay, %d frames from level 1: heap allocations %.4f per frame (%llu of %d frames in play "
                "allocate, %llu allocations), %d rescues, %d level-ups, %d difficulty steps, %d deaths; power modes started: "
                "%s %d, %s %d, %s %d, %s %d\n",
                frames, counted ? double(allocations) / counted : 0.0, static_cast<unsigned long long>(allocatingFrames),
                counted, static_cast<unsigned long long>(allocations), gRescues, levelUps, gDifficultySteps, deaths,
                PowerModeName(kModes[0]), starts[0], PowerModeName(kModes[1]), starts[1], PowerModeName(kModes[2]),
                starts[2], PowerModeName(kModes[3]), starts[3]);
}

}  // namespace

// Errors the game logged (a missing asset, a pool that was never made): a scene that loaded
// badly is not the scene a player gets, so the figures would mean nothing.
int gErrors = 0;

int main(int argc, char** argv) {
    // The counter must see C allocations as well as operator new, or a zero below means nothing.
    {
        const uint64_t before = bench::AllocationCount();
        void* volatile p = std::malloc(24);
        std::free(p);
        if (bench::AllocationCount() == before) {
            std::fprintf(stderr, "the allocation counter does not see malloc in this build: no figures\n");
            return 1;
        }
    }
    // The game's log lines are still built (and counted); only the terminal is spared them,
    // except the first errors.
    engine::Log::SetSink([](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Error) return;
        if (++gErrors <= 5) std::fprintf(stderr, "the game logged an error: %s\n", line.c_str());
    });
    for (eGamePowerMode mode : kModes) Summary(mode);
    LongRun();
    if (gErrors > 0) {
        std::fprintf(stderr, "%d errors were logged: the figures above do not describe the real game "
                             "(are the assets built? build the whole project, not only this program)\n", gErrors);
        return 1;
    }
    if (std::getenv("PS_ALLOC_TRACE")) {
        bench::PrintAllocationTraces();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
