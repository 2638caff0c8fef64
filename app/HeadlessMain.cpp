#include "app/HeadlessMain.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/GameSetup.h"
#include "app/InputRecorder.h"
#ifndef __EMSCRIPTEN__
#include "app/LeaderboardClient.h"
#endif
#include "app/RunKeeper.h"
#include "app/RunRecord.h"
#include "content/RunnerView.h"
#include "content/Scenes.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/backend/headless/Script.h"
#include "platform/core/Log.h"
#include "platform/core/Quoted.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UISystem.h"

namespace {

// A fresh folder under the system's temporary folder, removed when the run ends.
class TemporaryFolder {
public:
    bool Create(std::string& error) {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "penguin-shaft-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot create a temporary data folder in " + engine::Quoted(base.string());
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

std::string NumberText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

int BadInput(const std::string& message) {
    std::fprintf(stderr, "penguin-shaft: %s\n", message.c_str());
    return 2;
}

const std::string kTooLong = "goes on past " + std::to_string(engine::kScriptSizeLimit / (1024 * 1024)) +
                            " MiB, more than any script (an endless stream?)";

// The message for a script source that ReadAll refused; what ends where the reason is told.
std::string Unreadable(const std::string& what, const std::string& reason) {
    return what + (reason == kTooLong ? reason : "cannot be read (" + reason + ")");
}

// Reads all of a script source. False with the reason when it cannot be read to the end: a
// folder, a closed descriptor or a read error is not an empty script; nor is a source that goes
// on past the largest script, which may never end (/dev/zero, a pipe that keeps writing).
bool ReadAll(std::FILE* in, std::string& text, std::string& reason) {
    char buffer[8192];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        if (n > engine::kScriptSizeLimit - text.size()) {
            reason = kTooLong;
            return false;
        }
        text.append(buffer, n);
    }
    if (!std::ferror(in)) return true;
    reason = std::error_code(errno, std::generic_category()).message();
    return false;
}

bool ReadScript(const std::string& name, engine::Script& script, std::string& error, float width, float height) {
    if (name.empty()) return true;
    std::string text, reason;
    if (name == "-") {
        if (!ReadAll(stdin, text, reason)) {
            error = Unreadable("--script -: standard input ", reason);
            return false;
        }
    } else {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"), &std::fclose);
        if (!file) reason = std::error_code(errno, std::generic_category()).message();
        if (!file || !ReadAll(file.get(), text, reason)) {
            error = Unreadable("--script " + engine::Quoted(name) + ": ", reason);
            return false;
        }
    }
    std::istringstream in(text);
    if (engine::ParseScript(in, script, error, width, height)) return true;
    error = "script " + (name == "-" ? std::string("(standard input)") : engine::Quoted(name)) + ", " + error;
    return false;
}

// Reads a run record and its body. A record that cannot be read or is not a record is a bad
// argument, with the line named.
bool ReadReplay(const std::string& name, RunRecord& record, engine::Script& script, std::string& error) {
    std::string text, reason;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"), &std::fclose);
    if (!file) reason = std::error_code(errno, std::generic_category()).message();
    if (!file || !ReadAll(file.get(), text, reason)) {
        error = Unreadable("--replay " + engine::Quoted(name) + ": ", reason);
        return false;
    }
    if (ReadRunRecord(text, record, error) && ParseRecordScript(record, script, error)) return true;
    error = "--replay " + engine::Quoted(name) + ": " + error;
    return false;
}

// The path a name leads to, with links and dot folders resolved as far as it exists; a link
// whose target does not exist yet is followed too, as opening it for writing would.
std::filesystem::path Resolved(std::filesystem::path p) {
    std::error_code ec;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(p, ec); ++hops) {
        std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    std::filesystem::path absolute = std::filesystem::absolute(p, ec);
    if (ec) return p.lexically_normal();
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

// Whether writing to a would write over b: the same name, a link to it or a hard link.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return Resolved(a) == Resolved(b);
}

bool NamesTheStore(const std::string& out, const std::string& dataDir) {
    return SameFile(out, std::filesystem::path(dataDir) / engine::PreferenceStore::kFileName);
}

// Creates a folder and its missing parents; Remove takes away those it made, if still empty.
class CreatedFolders {
public:
    bool Create(const std::filesystem::path& folder, std::error_code& ec) {
        std::vector<std::filesystem::path> missing;
        for (std::filesystem::path p = folder.lexically_normal(); !p.empty() && !std::filesystem::exists(p, ec);
             p = p.parent_path()) {
            missing.push_back(p);
            if (p == p.parent_path()) break;
        }
        ec.clear();
        std::filesystem::create_directories(folder, ec);
        if (!ec) made_ = std::move(missing);
        return !ec;
    }
    void Remove() {
        std::error_code ec;
        for (const std::filesystem::path& p : made_) std::filesystem::remove(p, ec);
        made_.clear();
    }

private:
    std::vector<std::filesystem::path> made_;  // deepest first
};

}  // namespace

int RunHeadless(const Options& given) {
    // Everything that can be wrong with the input is found before the first frame, and before
    // anything is created or truncated.
    std::string error;
    engine::Script script;
    Options options = given;
    std::optional<RunResult> claimed;
    if (!given.replay.empty()) {
        // The record's header sets the run; the command line only caps it and says where the
        // lines go.
        RunRecord record;
        if (!ReadReplay(given.replay, record, script, error)) return BadInput(error);
        options = record.options;
        options.frames = given.frames;
        options.out = given.out;
        options.replay = given.replay;
        claimed = record.claimed;
    } else if (!ReadScript(options.script, script, error, static_cast<float>(options.screenWidth),
                           static_cast<float>(options.screenHeight))) {
        return BadInput(error);
    }
    std::error_code ec;
    if (!options.dataDir.empty() && std::filesystem::exists(options.dataDir, ec) &&
        !std::filesystem::is_directory(options.dataDir, ec))
        return BadInput("--data-dir " + engine::Quoted(options.dataDir) + ": is not a folder");
    const std::string scriptFile = !options.replay.empty() ? options.replay : options.script == "-" ? "" : options.script;
    const char* scriptOption = !options.replay.empty() ? "--replay" : "--script";
    if (!options.out.empty()) {
        if (std::filesystem::is_directory(options.out, ec))
            return BadInput("--out " + engine::Quoted(options.out) + ": is a folder");
        if (!options.dataDir.empty() && NamesTheStore(options.out, options.dataDir))
            return BadInput("--out " + engine::Quoted(options.out) +
                            ": is the preference store; the state lines would write over it");
        if (!scriptFile.empty() && SameFile(options.out, scriptFile))
            return BadInput("--out " + engine::Quoted(options.out) + ": is the " +
                            (options.replay.empty() ? "script" : "record") + " (" + scriptOption +
                            "); the state lines would write over it");
    }
    if (!options.record.empty()) {
        if (!InputRecorder::Check(options.record, error)) return BadInput(error);
        const std::string what = "--record " + engine::Quoted(options.record) + ": ";
        if (!options.dataDir.empty() && NamesTheStore(options.record, options.dataDir))
            return BadInput(what + "is the preference store; the record would write over it");
        if (!scriptFile.empty() && SameFile(options.record, scriptFile))
            return BadInput(what + "is the script (--script); the record would write over it");
        if (!options.out.empty() && SameFile(options.record, options.out))
            return BadInput(what + "is --out too; give the state lines and the record a file each");
    }
    if (!StartSceneIsRegistered(options.startScene, error)) return BadInput(error);

    TemporaryFolder temporary;
    CreatedFolders created;
    std::string dataDir = options.dataDir;
    if (dataDir.empty()) {
        if (!temporary.Create(error)) return BadInput(error);
        dataDir = temporary.path();
    } else if (!created.Create(dataDir, ec)) {
        return BadInput("--data-dir " + engine::Quoted(dataDir) + ": cannot be created (" + ec.message() + ")");
    }

    std::FILE* out = stdout;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> outFile(nullptr, &std::fclose);
    if (!options.out.empty()) {
        outFile.reset(std::fopen(options.out.c_str(), "w"));
        if (!outFile) {
            const std::string reason = std::error_code(errno, std::generic_category()).message();
            created.Remove();
            return BadInput("--out " + engine::Quoted(options.out) + ": cannot be written (" + reason + ")");
        }
        out = outFile.get();
    }
    InputRecorder recorder;
    if (!options.record.empty() && !recorder.Open(options.record, error)) {
        created.Remove();
        return BadInput(error);
    }

    int status = 0;
    {
        engine::Engine engine;
        CreateServices(engine);
        engine.Service<engine::Screen>().SetSize(options.screenWidth, options.screenHeight);
        // Nothing is drawn or heard: pictures and sounds are measured, not decoded.
        engine.Service<engine::AssetCatalogue>().SetDecodeMedia(false);
        engine.Service<engine::AudioSystem>().SetMixer(std::make_unique<engine::RecordingMixer>(44100, 2), true);
        engine.Service<engine::DeviceService>().SetDevice(std::make_unique<engine::HeadlessDevice>(
            options.systemLanguage.empty() ? "English" : options.systemLanguage, dataDir));
        auto& report = engine.Service<engine::RunnerReport>();
        content::RegisterRunnerView(report);
        if (!PrepareEngine(engine, options, dataDir, error)) return BadInput(error);
        recorder.Begin(engine, options, options.seed, "headless");
        auto& keeper = engine.Service<RunKeeper>();
        keeper.Open({.folder = (std::filesystem::path(dataDir) / "records").string(), .where = "headless"});
#ifndef __EMSCRIPTEN__
        // Headless, the runs waiting are given a while to go before the program ends.
        ConnectLeaderboard(engine, keeper, options, dataDir, false, 20);
#else
        if (!options.leaderboard.empty())
            engine::Log::Warning("--leaderboard: the Node.js runner has no network client; no run is sent");
#endif
        for (int every : script.dumpEvery) recorder.DumpEvery(every);
        if (!OpenStartScene(engine, options.startScene, error)) return BadInput(error);

        if (options.autoplay && !report.autoplayBot())
            engine::Log::Info("--autoplay: no scene has an autoplay bot yet; the run goes on without one");

        // A record plays to its end, however long the run was.
        const long long lastCommand = script.commands.empty() ? 0 : script.commands.back().frame;
        const long long maxFrames = options.frames >= 0          ? options.frames
                                    : !options.replay.empty() ? std::max(Options::kDefaultFrames, lastCommand)
                                                              : Options::kDefaultFrames;
        for (const engine::ScriptCommand& c : script.commands)
            if (c.frame > maxFrames) {
                engine::Log::Warning("script line " + std::to_string(c.line) + ": frame " + std::to_string(c.frame) +
                                     " comes after the last frame (" + std::to_string(maxFrames) +
                                     "); it and the lines after it do not run");
                break;
            }
        // After the last state line the script asks for, what the runner records for the lines
        // (sounds, vibrations, opened addresses) is dropped each frame, so a long run without
        // lines, a soak say, does not keep all it ever played.
        long long lastDump = script.dumpEvery.empty() ? 0 : maxFrames;
        for (const engine::ScriptCommand& c : script.commands)
            if (c.kind == engine::ScriptCommand::Kind::Dump) lastDump = std::max<long long>(lastDump, c.frame);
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
                                                    : engine::Vec2{options.screenWidth / 2.0f, options.screenHeight / 2.0f};
                        input.SetPointerPosition(p);
                        input.QueuePress(p);
                        break;
                    }
                    case engine::ScriptCommand::Kind::Click:
                        // Written as the click it is: the object's centre may lie off the screen
                        // (a panel sliding in), where no tap could be.
                        done = ui.Click(c.name, failure);
                        if (done) recorder.Command(frame, "click " + c.name, true);
                        break;
                    case engine::ScriptCommand::Kind::Slide:
                        done = ui.Slide(c.name, c.value, failure);
                        if (done) recorder.Command(frame, "slide " + c.name + " " + NumberText(c.value), false);
                        break;
                    case engine::ScriptCommand::Kind::Toggle:
                        done = ui.Toggle(c.name, failure);
                        if (done) recorder.Command(frame, "toggle " + c.name, false);
                        break;
                    case engine::ScriptCommand::Kind::Back: input.QueueBack(); break;
                    case engine::ScriptCommand::Kind::Background: input.QueueAppPause(c.on); break;
                    case engine::ScriptCommand::Kind::Dump:
                        dump = true;
                        recorder.Command(frame, "dump", false);
                        break;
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
            recorder.AfterFrame(engine);
            for (int every : script.dumpEvery)
                if (frame % every == 0) dump = true;
            if (dump) {
                std::string line = report.StateLine();
                line += '\n';
                std::fwrite(line.data(), 1, line.size(), out);
            }
            if (frame >= lastDump) report.DropRecorded();
            if (quit || engine.quitRequested()) break;
        }
        if (claimed && status == 0 && engine.clock().frameCount() >= lastCommand) {
            // The claim is for a reader; the replay's own end is what counts.
            const RunResult reached = ResultOf(report.GameFacts());
            if (reached != *claimed)
                engine::Log::Warning("--replay " + engine::Quoted(options.replay) + ": the record claims " +
                                     ResultText(*claimed) + ", but the replay reached " +
                                     ResultText(reached));
        }
        keeper.End();
#ifndef __EMSCRIPTEN__
        engine.Service<LeaderboardClient>().End();
#endif
        if (!recorder.End(engine)) {
            engine::Log::Error("--record " + engine::Quoted(options.record) + ": the record could not all be written");
            if (status == 0) status = 1;
        }
        // The store says why on the log; the exit status tells a caller that changes were lost.
        if (!engine.Service<engine::PreferenceStore>().Save() && status == 0) status = 3;
    }
    std::fflush(out);
    if (std::ferror(out)) {
        std::fprintf(stderr, "penguin-shaft: the state lines could not all be written\n");
        if (status == 0) status = 1;
    }
    return status;
}
