// Pictures of exact frames of a scripted run, for looking at motion frame by frame (a death's
// hit-stop, shake and end page entrance): the headless runner's fixed clock and script with the
// window's own drawing, on an off-screen 540x960 surface, so no display is needed.
//
//   ps_frame_shots OUTDIR F1,F2,... [--size WxH] [--start-scene N] [--seed N] [--pref K=T:V]...
//                  [--script FILE] [--autoplay]
//
// writes OUTDIR/frame-F.png after frame F of the run (frames count from 1). --size gives the play
// area's shape in pixels (default 540x960; 270x480 to 4096x4096), for looking at a run laid out for
// a tall phone or a desktop's 3:4. Script tap points are on the runner's 1080x1920 screen, as
// everywhere else, stretched onto the picture. The run's store is OUTDIR/data, made
// fresh each time, so no player's save is touched.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "content/RunnerView.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/backend/headless/Script.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UISystem.h"

namespace {

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
constexpr int kMinWidth = 270, kMinHeight = 480, kMaxSide = 4096;
constexpr int kScriptWidth = 1080, kScriptHeight = 1920;

int Fail(const std::string& message) {
    std::fprintf(stderr, "ps_frame_shots: %s\n", message.c_str());
    return 2;
}

bool ParseFrames(const std::string& text, std::set<long long>& frames) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 9) return false;
        const long long frame = std::stoll(item);
        if (frame < 1) return false;  // frames count from 1
        frames.insert(frame);
    }
    return !frames.empty();
}

// "WxH" with both sides whole numbers in range; anything else is refused rather than clamped.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size() || x > 4 || text.size() - x - 1 > 4) return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    if (w.find_first_not_of("0123456789") != std::string::npos || h.find_first_not_of("0123456789") != std::string::npos)
        return false;
    width = std::stoi(w);
    height = std::stoi(h);
    return width >= kMinWidth && height >= kMinHeight && width <= kMaxSide && height <= kMaxSide;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("usage: ps_frame_shots OUTDIR F1,F2,... [runner options]");
    const std::string outDir = argv[1];
    std::set<long long> frames;
    if (!ParseFrames(argv[2], frames))
        return Fail("frames '" + std::string(argv[2]) + "': not a list of frame numbers from 1, such as 216,220,235");
    int width = kDefaultWidth, height = kDefaultHeight;
    std::vector<const char*> args{"ps_frame_shots", "--headless"};
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--size") {
            if (i + 1 == argc) return Fail("--size: needs WxH, such as 412x915");
            if (!ParseSize(argv[i + 1], width, height))
                return Fail("--size '" + std::string(argv[i + 1]) + "': not WxH from 270x480 to 4096x4096, such as 412x915");
            ++i;
            continue;
        }
        args.push_back(argv[i]);
    }
    Options options;
    std::string error;
    if (!ParseOptions(static_cast<int>(args.size()), args.data(), options, error)) return Fail(error);

    engine::Script script;
    if (!options.script.empty()) {
        std::ifstream file(options.script);
        if (!file) return Fail("--script '" + options.script + "': cannot be read");
        if (!engine::ParseScript(file, script, error, kScriptWidth, kScriptHeight)) return Fail("script: " + error);
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) return Fail("OUTDIR '" + outDir + "': " + ec.message());
    const std::filesystem::path data = std::filesystem::path(outDir) / "data";
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) return Fail(std::string("no software renderer: ") + SDL_GetError());
    int status = 0;
    {
        engine::SdlRenderer renderer(sdl);
        renderer.SetPlayArea({0, 0, width, height});
        engine::Engine engine;
        CreateServices(engine);
        engine.SetDrawEnabled(true);
        engine.Service<engine::Screen>().SetSize(width, height);
        engine.Service<engine::AudioSystem>().SetMixer(std::make_unique<engine::RecordingMixer>(44100, 2), true);
        engine.Service<engine::DeviceService>().SetDevice(std::make_unique<engine::HeadlessDevice>(
            options.systemLanguage.empty() ? "English" : options.systemLanguage, data.string()));
        content::RegisterRunnerView(engine.Service<engine::RunnerReport>());
        engine.Service<engine::RenderSystem>().SetBackend(&renderer);
        if (!PrepareEngine(engine, options, data.string(), error) || !OpenStartScene(engine, options.startScene, error))
            return Fail(error);
        auto& input = engine.Service<engine::Input>();
        auto& ui = engine.Service<engine::UISystem>();
        const engine::Vec2 toScreen{static_cast<float>(width) / kScriptWidth, static_cast<float>(height) / kScriptHeight};
        size_t next = 0;
        const long long last = *frames.rbegin();
        for (long long frame = 1; frame <= last; ++frame) {
            for (; next < script.commands.size() && script.commands[next].frame == frame; ++next) {
                const engine::ScriptCommand& c = script.commands[next];
                std::string failure;
                if (c.kind == engine::ScriptCommand::Kind::Tap) {
                    engine::Vec2 p = c.hasPoint ? engine::Vec2{c.x, c.y} : engine::Vec2{kScriptWidth / 2.0f, kScriptHeight / 2.0f};
                    p = {p.x * toScreen.x, p.y * toScreen.y};
                    input.SetPointerPosition(p);
                    input.QueuePress(p);
                } else if (c.kind == engine::ScriptCommand::Kind::Click && !ui.Click(c.name, failure)) {
                    std::fprintf(stderr, "ps_frame_shots: script line %d: %s\n", c.line, failure.c_str());
                    status = 1;
                } else if (c.kind == engine::ScriptCommand::Kind::Back) {
                    input.QueueBack();
                } else if (c.kind == engine::ScriptCommand::Kind::Background) {
                    input.QueueAppPause(c.on);
                }
            }
            if (options.autoplay)
                if (const auto& bot = engine.Service<engine::RunnerReport>().autoplayBot()) bot(engine);
            engine.RunFrame(1.0 / 60);
            SDL_RenderPresent(sdl);
            if (frames.count(frame)) {
                const std::string path = (std::filesystem::path(outDir) / ("frame-" + std::to_string(frame) + ".png")).string();
                if (!renderer.SaveScreenshot(path)) status = 1;
            }
        }
        engine.Service<engine::RenderSystem>().SetBackend(nullptr);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return status;
}
