#include "app/HeadlessMain.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/GameSetup.h"
#include "content/RunnerView.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/backend/headless/Script.h"
#include "platform/core/Log.h"
#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/ui/UISystem.h"

namespace {

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;

// A fresh folder under the system's temporary folder, removed when the run ends.
class TemporaryFolder {
public:
    bool Create(std::string& error) {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "penguin-shaft-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot create a temporary data folder in " + base.string();
            return false;
        }
        path_ = pattern;
        return true;
    }
    ~TemporaryFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

int BadInput(const std::string& message) {
    std::fprintf(stderr, "penguin-shaft: %s\n", message.c_str());
    return 2;
}

}  // namespace

int RunHeadless(const Options& options) {
    // Everything that can be wrong with the input is found before the first frame.
    engine::Script script;
    if (!options.script.empty()) {
        std::string error;
        bool ok = false;
        if (options.script == "-") {
            ok = engine::ParseScript(std::cin, script, error, kScreenWidth, kScreenHeight);
        } else {
            std::ifstream in(options.script);
            if (!in) return BadInput("--script " + options.script + ": cannot be read");
            ok = engine::ParseScript(in, script, error, kScreenWidth, kScreenHeight);
        }
        if (!ok) return BadInput("script " + (options.script == "-" ? std::string("(standard input)") : options.script) + ", " + error);
    }

    TemporaryFolder temporary;
    std::string dataDir = options.dataDir;
    if (dataDir.empty()) {
        std::string error;
        if (!temporary.Create(error)) return BadInput(error);
        dataDir = temporary.path();
    } else {
        std::string error;
        if (!EnsureDataFolder(dataDir, true, error)) return BadInput(error);
    }

    std::FILE* out = stdout;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> outFile(nullptr, &std::fclose);
    if (!options.out.empty()) {
        outFile.reset(std::fopen(options.out.c_str(), "w"));
        if (!outFile) return BadInput("--out " + options.out + ": cannot be written");
        out = outFile.get();
    }

    int status = 0;
    {
        engine::Engine engine;
        CreateServices(engine);
        engine.Service<engine::Screen>().SetSize(kScreenWidth, kScreenHeight);
        // Nothing is drawn or heard: pictures and sounds are measured, not decoded.
        engine.Service<engine::AssetCatalogue>().SetDecodeMedia(false);
        engine.Service<engine::AudioSystem>().SetMixer(std::make_unique<engine::RecordingMixer>(44100, 2), true);
        engine.Service<engine::DeviceService>().SetDevice(std::make_unique<engine::HeadlessDevice>(
            options.systemLanguage.empty() ? "English" : options.systemLanguage, dataDir));
        auto& report = engine.Service<engine::RunnerReport>();
        content::RegisterRunnerView(report);
        std::string error;
        if (!PrepareEngine(engine, options, dataDir, error)) return BadInput(error);
        if (!OpenStartScene(engine, options.startScene, error)) return BadInput(error);

        if (options.autoplay && !report.autoplayBot())
            engine::Log::Info("--autoplay: no scene has an autoplay bot yet; the run goes on without one");

        const long long maxFrames = options.frames >= 0 ? options.frames : Options::kDefaultFrames;
        for (const engine::ScriptCommand& c : script.commands)
            if (c.frame > maxFrames) {
                engine::Log::Warning("script line " + std::to_string(c.line) + ": frame " + std::to_string(c.frame) +
                                     " comes after the last frame (" + std::to_string(maxFrames) +
                                     "); it and the lines after it do not run");
                break;
            }
        const double step = 1.0 / options.fps;
        size_t next = 0;
        auto& input = engine.Service<engine::Input>();
        auto& ui = engine.Service<engine::UISystem>();
        for (long long frame = 1; frame <= maxFrames && status == 0; ++frame) {
            bool dump = false, quit = false;
            for (; next < script.commands.size() && script.commands[next].frame == frame; ++next) {
                const engine::ScriptCommand& c = script.commands[next];
                std::string failure;
                bool done = true;
                switch (c.kind) {
                    case engine::ScriptCommand::Kind::Tap: {
                        engine::Vec2 p = c.hasPoint ? engine::Vec2{c.x, c.y}
                                                    : engine::Vec2{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
                        input.SetPointerPosition(p);
                        input.QueuePress(p);
                        break;
                    }
                    case engine::ScriptCommand::Kind::Click: done = ui.Click(c.name, failure); break;
                    case engine::ScriptCommand::Kind::Slide: done = ui.Slide(c.name, c.value, failure); break;
                    case engine::ScriptCommand::Kind::Toggle: done = ui.Toggle(c.name, failure); break;
                    case engine::ScriptCommand::Kind::Back: input.QueueBack(); break;
                    case engine::ScriptCommand::Kind::Background: input.QueueAppPause(c.on); break;
                    case engine::ScriptCommand::Kind::Dump: dump = true; break;
                    case engine::ScriptCommand::Kind::Quit: quit = true; break;
                }
                if (!done) {
                    std::fprintf(stderr, "penguin-shaft: script line %d (frame %lld): %s\n", c.line, frame, failure.c_str());
                    status = 1;
                    break;
                }
            }
            if (status != 0) break;
            if (options.autoplay && report.autoplayBot()) report.autoplayBot()(engine);
            engine.RunFrame(step);
            for (int every : script.dumpEvery)
                if (frame % every == 0) dump = true;
            if (dump) {
                std::string line = report.StateLine();
                line += '\n';
                std::fwrite(line.data(), 1, line.size(), out);
            }
            if (quit || engine.quitRequested()) break;
        }
    }
    std::fflush(out);
    if (std::ferror(out)) {
        std::fprintf(stderr, "penguin-shaft: the state lines could not all be written\n");
        if (status == 0) status = 1;
    }
    return status;
}
