// A run played on displays of different rates: the front ends wake at the display's rate, step
// fixed 1/60 s frames as FixedSteps says and draw between the last two. The game's state, step
// by step, must not depend on the display at all, nor on drawing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "content/RunnerView.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/CountingRenderBackend.h"
#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/device/Device.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/time/FixedSteps.h"

namespace {

constexpr int kSteps = 900;       // 15 s of play
constexpr int kLineEvery = 30;    // a state line each half second

struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ps-rates-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

struct Played {
    std::vector<std::string> lines;
    int stepsRun = 0;
    double displaySeconds = 0;
    long pictures = 0;
};

// Plays the gameplay scene with the autoplay bot. frameSeconds(i) is how long display frame i
// lasted; 0 plays it headless (every step, nothing drawn). The steps are counted here, as a
// front end would: the display frame asks FixedSteps, runs what is due, then presents.
template <class Timing>
Played Play(Timing frameSeconds) {
    Folder folder;
    Played played;
    engine::Engine engine;
    CreateServices(engine);
    engine.Service<engine::Screen>().SetSize(1080, 1920);
    engine.Service<engine::AssetCatalogue>().SetDecodeMedia(false);
    engine.Service<engine::AudioSystem>().SetMixer(std::make_unique<engine::RecordingMixer>(44100, 2), true);
    engine.Service<engine::DeviceService>().SetDevice(std::make_unique<engine::HeadlessDevice>("English", folder.path));
    auto& report = engine.Service<engine::RunnerReport>();
    content::RegisterRunnerView(report);
    Options options;
    options.seed = 20261225;
    options.seedGiven = true;
    options.autoplay = true;
    options.autoplayDieAfter = 6;  // deaths and restarts are part of the run
    options.startScene = 5;
    for (const char* key : {"FirstGame", "FirstPenguin"}) {
        Options::Pref pref;
        pref.key = key;
        pref.type = Options::Pref::Type::Int;
        pref.intValue = 1;
        options.prefs.push_back(pref);
    }
    std::string error;
    EXPECT_TRUE(PrepareEngine(engine, options, folder.path, error)) << error;
    EXPECT_TRUE(OpenStartScene(engine, options.startScene, error)) << error;

    engine::CountingRenderBackend backend;
    auto& render = engine.Service<engine::RenderSystem>();
    const bool drawn = frameSeconds(0) > 0;
    if (drawn) {
        render.SetBackend(&backend);
        engine::InterpolationSettings between;
        between.enabled = true;
        render.SetInterpolation(between);
    }
    auto step = [&](bool draw) {
        if (report.autoplayBot()) report.autoplayBot()(engine);
        engine.SetDrawEnabled(draw);
        engine.RunFrame(engine::FixedSteps::kStep);
        if (++played.stepsRun % kLineEvery == 0) played.lines.push_back(report.StateLine());
    };
    if (!drawn) {
        while (played.stepsRun < kSteps) step(false);
        return played;
    }
    engine::FixedSteps steps;
    for (int frame = 0; played.stepsRun < kSteps; ++frame) {
        const double seconds = frame == 0 ? 0 : frameSeconds(frame);
        played.displaySeconds += seconds;
        const int due = steps.TimePassed(seconds);
        for (int i = 0; i < due && played.stepsRun < kSteps; ++i) step(i >= due - 2);
        render.PresentBetweenSteps(steps.alpha());
    }
    played.pictures = backend.frames;
    render.SetBackend(nullptr);
    return played;
}

TEST(DisplayRates, EveryDisplayRateGivesTheHeadlessRunsStateLines) {
    const Played headless = Play([](int) { return 0.0; });
    ASSERT_EQ(headless.lines.size(), static_cast<size_t>(kSteps / kLineEvery));
    EXPECT_NE(headless.lines.front(), headless.lines.back()) << "the run went somewhere";

    struct Display {
        const char* name;
        double (*seconds)(int frame);
        bool onTime;  // whether real time and the steps run keep together
    };
    const Display displays[] = {
        {"60 Hz", [](int) { return 1.0 / 60; }, true},
        {"90 Hz", [](int) { return 1.0 / 90; }, true},
        {"120 Hz", [](int) { return 1.0 / 120; }, true},
        {"144 Hz", [](int) { return 1.0 / 144; }, true},
        {"30 Hz (two steps a picture)", [](int) { return 1.0 / 30; }, true},
        // Uneven frames, and a stall of half a second now and then (a tab in the background):
        // more steps are due than a picture runs, and the debt is dropped.
        {"uneven with stalls", [](int f) { return f % 97 == 0 ? 0.5 : f % 3 == 0 ? 0.021 : 0.009; }, false},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        const Played run = Play(d.seconds);
        EXPECT_EQ(run.lines, headless.lines);
        EXPECT_GT(run.pictures, 0);
        if (d.onTime) EXPECT_NEAR(run.displaySeconds * 60, run.stepsRun, 1.5) << "one step every 1/60 s of display time";
        else EXPECT_GT(run.displaySeconds * 60, run.stepsRun + 60) << "stalls are not made up for";
    }
}

}  // namespace
