// The desktop front end: the game in a portrait SDL window, with sound, input and the device.
#include "app/WindowMain.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <memory>
#include <string>
#include <system_error>

#include "app/GameSetup.h"
#include "app/InputRecorder.h"
#include "app/LeaderboardClient.h"
#include "app/RunKeeper.h"
#include "content/gameplay/GameplayScene.h"
#include "content/menu/MenuScenes.h"
#include "game/core/SceneIndexes.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/ImageCodec.h"
#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlDevice.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/core/Log.h"
#include "platform/core/Quoted.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/object/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/time/FixedSteps.h"
#include "platform/ui/UISystem.h"

namespace {

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "penguin-shaft: %s\n", message.c_str());
    return status;
}

std::string ScreenshotPath(const std::string& dataDir, int frame) {
    std::time_t now = std::time(nullptr);
    char stamp[32] = "unknown";
    if (std::tm* t = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", t);
    return (std::filesystem::path(dataDir) / "screenshots" /
            ("penguin-shaft-" + std::string(stamp) + "-" + std::to_string(frame) + ".png"))
        .string();
}

// Waits until the next of `fps` iterations a second is due (vsync may already hold it there).
class FrameLimiter {
public:
    void Wait(int fps) {
        using clock = std::chrono::steady_clock;
        if (fps <= 0) return;
        const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        const auto now = clock::now();
        if (next_ <= now - period) next_ = now;  // fell behind: start again from now
        next_ += period;
        while (true) {
            const auto left = next_ - clock::now();
            if (left <= clock::duration::zero()) break;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
            SDL_Delay(ms > 1 ? static_cast<Uint32>(ms - 1) : 0);
        }
    }

private:
    std::chrono::steady_clock::time_point next_{};
};

uint64_t FreshSeed() {
    std::random_device device;
    const uint64_t high = device(), low = device();
    return (high << 32) ^ low ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

int RunWindow(const Options& options) {
#ifdef __GLIBC__
    // Decoded pictures live only until they are uploaded: with a fixed threshold each one is
    // its own mapping and goes back to the system when freed, instead of glibc raising the
    // threshold after the first free and keeping them all in a heap that never shrinks.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (!options.record.empty()) {
        std::string error;
        if (!InputRecorder::Check(options.record, error)) return Fail(2, error);
    }
    {
        // A scene that does not exist is refused before the data folder is made.
        std::string error;
        if (!StartSceneIsRegistered(options.startScene, error)) return Fail(2, error);
    }
    std::string dataDir = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
    {
        // A folder the player named is a bad argument; the default one failing is the machine's.
        std::string error;
        if (!EnsureDataFolder(dataDir, !options.dataDir.empty(), error)) return Fail(options.dataDir.empty() ? 1 : 2, error);
    }
    Options run = options;
    if (!run.seedGiven) run.seed = FreshSeed();
    InputRecorder recorder;
    if (!options.record.empty()) {
        std::string error;
        if (!recorder.Open(options.record, error)) return Fail(2, error);
    }

    SDL_SetHint(SDL_HINT_APP_NAME, "Penguin Shaft");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Fail(1, std::string("cannot open a window: ") + SDL_GetError() + " (try --headless)");
    // With no display SDL falls back to drawing nowhere; a player would see nothing at all.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        SDL_Quit();
        return Fail(1, "cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY are not set); try --headless");
    }

    // The logo's picture is read and decoded on a thread while the window opens. Not sooner:
    // once a process has a second thread every stdio read takes a lock, and SDL's start reads
    // the display's input-method tables a character at a time.
    if (options.startScene == kLogoScene)
        engine::PrefetchImageFile(engine::AssetPaths::Default().Resolve(content::kLogoPictureFile));

    int status = 0;
    {
        engine::SdlWindow window;
        engine::WindowSettings settings;
        settings.fullscreen = options.fullscreen;
        std::string error;
        if (!window.Open(settings, error)) {
            SDL_Quit();
            return Fail(1, error);
        }
        // Without its icon the window still opens, with the desktop's own; the log says why.
        const std::string iconAsset = "icons/penguin-shaft.png";
        const std::string iconFile = engine::AssetPaths::Default().Resolve(iconAsset);
        if (iconFile.empty())
            engine::Log::Warning("window icon " + iconAsset + ": missing from the asset search path");
        else if (auto icon = engine::LoadImageFile(iconFile, error))
            window.SetIcon(icon->pixels.data(), icon->width, icon->height);
        else
            engine::Log::Warning("window icon " + iconFile + ": " + error);
        engine::SdlRenderer renderer(window.renderer());
        engine::SdlAudio audio;
        const bool sound = audio.Open();
        engine::SdlInput sdlInput;

        engine::Engine engine;
        CreateServices(engine);
        // The first scene names every sound of the game; decoding them all would hold up its
        // first picture, so they are decoded on a worker while the logo shows.
        engine.Service<engine::AssetCatalogue>().SetDecodeSoundsInBackground(true);
        // The worker waits for the first picture: on a single core it would still take from it.
        engine::HoldBackgroundAudio(true);
        // Menu pictures are read from their files as they are first drawn, one at a time, and
        // those a page does not show yet are not read at all (see keepRunShape for a run).
        engine.Service<engine::AssetCatalogue>().SetDecodePicturesWhenDrawn(true);
        engine.SetDrawEnabled(true);
        auto& screen = engine.Service<engine::Screen>();
        auto applyGeometry = [&] {
            const engine::PlayArea& area = window.UpdateGeometry();
            screen.SetSize(area.width, area.height);
            renderer.SetPlayArea(area);
            sdlInput.SetGeometry(area, window.scaleX(), window.scaleY());
            sdlInput.SetOutputSize(window.outputWidth(), window.outputHeight());
        };
        applyGeometry();
        auto& input = engine.Service<engine::Input>();
        if (sound) {
            auto mixer = std::make_unique<engine::SoftwareMixer>(audio.sampleRate(), engine::SdlAudio::kChannels);
            engine::SoftwareMixer* m = mixer.get();
            engine.Service<engine::AudioSystem>().SetMixer(std::move(mixer), false);
            audio.SetSource([m](float* out, int frames) { m->Render(out, frames); });
        }
        engine.Service<engine::DeviceService>().SetDevice(
            std::make_unique<engine::SdlDevice>(dataDir, options.systemLanguage));
        engine.Service<engine::RenderSystem>().SetBackend(&renderer);
        if (!PrepareEngine(engine, run, dataDir, error)) {
            SDL_Quit();
            return Fail(2, error);
        }
        engine::Log::Info("seed " + std::to_string(run.seed) + " (--seed " + std::to_string(run.seed) +
                          " plays the same run again)");
        recorder.Begin(engine, run, run.seed, "in the window");
        // Every run is kept as a record in the store's folder, and the best can be watched.
        auto& keeper = engine.Service<RunKeeper>();
        keeper.Open({.folder = (std::filesystem::path(dataDir) / "records").string()});
        ConnectLeaderboard(engine, keeper, run, dataDir, true, 2);
        if (!OpenStartScene(engine, options.startScene, error)) {
            SDL_Quit();
            return Fail(2, error);
        }
        const engine::RunnerReport::AutoplayBot* bot = nullptr;
        if (options.autoplay) {
            bot = &engine.Service<engine::RunnerReport>().autoplayBot();
            if (!*bot) engine::Log::Info("--autoplay: no scene has an autoplay bot yet; the game goes on without one");
        }

        // A run is laid out for the shape it starts at (the walls on the edges, the penguin's
        // resting lines from them). While it is open the window may grow wider, which shows the
        // walls' outer art, but the play area does not get narrower, which would cut the walls
        // and the penguin: bars take up the difference until the next scene.
        // The logo and the splash show once: when one closes, its pictures that the next scene
        // does not draw leave the GPU soon rather than after the usual long wait.
        uint64_t shapedScene = 0;
        int shapedIndex = -1;
        auto keepRunShape = [&] {
            const engine::Scene* scene = engine.mainScene();
            if (!scene || scene->serial() == shapedScene) return;
            if (shapedIndex == kLogoScene || shapedIndex == ToIndex(SceneIndexes::SPLASH)) renderer.ReleaseLeftBehind();
            shapedScene = scene->serial();
            shapedIndex = scene->buildIndex();
            // A run's frames must not read files: what it may draw that is not uploaded is read
            // now, before its first picture, and what it loads while it lasts is read at once.
            auto& catalogue = engine.Service<engine::AssetCatalogue>();
            const bool run = scene->buildIndex() == content::kGameplayScene;
            catalogue.SetDecodePicturesWhenDrawn(!run);
            if (run) catalogue.DecodeWaitingPictures([&](const engine::Texture& t) { return renderer.holds(t.id); });
            window.SetNarrowestAspect(scene->buildIndex() == content::kGameplayScene ? screen.aspect() : 0);
            applyGeometry();
        };
        keepRunShape();

        // The game steps in fixed frames of 1/60 s, as many as real time asks (see FixedSteps),
        // so a run depends only on its seed and its input frame by frame and replays headless.
        // The window draws at the display's own rate, each picture blended between the last two
        // steps by the render service; a picture that would be the one on screen already is not
        // drawn again, and the loop then sleeps until input comes or the next step is due.
        using clock = std::chrono::steady_clock;
        auto& render = engine.Service<engine::RenderSystem>();
        engine::InterpolationSettings between;
        between.enabled = true;
        render.SetInterpolation(between);
        FrameLimiter limiter;
        engine::FixedSteps steps;
        clock::time_point last = clock::now();
        bool quit = false, screenshot = false, redraw = true;
        long long pictures = 0, stillPictures = 0;
        while (!quit) {
            // A sound the worker could not decode is named here, on the thread that logs.
            engine::ReportBackgroundAudioErrors();
            engine::WindowRequests requests;
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                // Shown again, uncovered, resized: the window's picture may be gone.
                if (event.type == SDL_WINDOWEVENT) redraw = true;
                sdlInput.Handle(event, input, requests);
            }
            sdlInput.SyncTextInput(input);
            if (requests.quit) break;
            if (requests.toggleFullscreen) window.SetFullscreen(!window.fullscreen());
            if (requests.resized) window.KeepMinimumSize();
            // The output's size is read back every frame: a change of full screen may settle
            // a few frames after the request, with or without a resize event, and the picture
            // must follow at once rather than at the next resize.
            if (requests.resized || requests.toggleFullscreen || window.GeometryChanged()) {
                applyGeometry();
                redraw = true;
            }
            audio.SetPaused(sdlInput.inBackground());
            screenshot = screenshot || requests.screenshot;

            // Every step due runs; the last two are kept for drawing between them.
            const clock::time_point now = clock::now();
            const int due = steps.TimePassed(std::chrono::duration<double>(now - last).count());
            last = now;
            for (int i = 0; i < due && !quit; ++i) {
                if (bot && *bot) (*bot)(engine);
                engine.SetDrawEnabled(i >= due - 2);
                engine.RunFrame(engine::FixedSteps::kStep);
                keepRunShape();
                recorder.AfterFrame(engine);
                quit = engine.quitRequested();
            }
            const bool drawn = render.PresentBetweenSteps(steps.alpha(), redraw || screenshot);
            ++(drawn ? pictures : stillPictures);
            if (drawn) {
                redraw = false;
                if (screenshot) {
                    screenshot = false;
                    const std::string path = ScreenshotPath(dataDir, engine.clock().frameCount());
                    std::error_code ec;
                    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
                    renderer.SaveScreenshot(path);
                }
                window.Present();
                if (pictures == 1) engine::HoldBackgroundAudio(false);
            }
            audio.Pump();

            // Minimised or behind other windows the game is paused; a few draws a second do.
            if (sdlInput.inBackground() || drawn) {
                limiter.Wait(sdlInput.inBackground() ? 15 : window.refreshRate());
            } else {
                // A still screen: nothing to draw until input comes or the next step is due.
                const int ms = static_cast<int>(std::ceil(steps.untilNext() * 1000));
                if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
            }
        }
        engine::Log::Info("window: " + std::to_string(pictures) + " pictures drawn, " + std::to_string(stillPictures) +
                          " not drawn again as the screen stood still, " + std::to_string(steps.dropped()) +
                          " steps dropped after stalls");
        keeper.End();
        engine.Service<LeaderboardClient>().End();
        if (!recorder.End(engine)) {
            status = 1;
            engine::Log::Error("--record " + engine::Quoted(options.record) + ": the script could not all be written");
        }
        engine.Service<engine::RenderSystem>().SetBackend(nullptr);
    }
    SDL_Quit();
    return status;
}
