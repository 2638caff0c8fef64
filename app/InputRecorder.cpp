/*
 * Writes a run down as a text script that the headless runner can play again. Begin puts a header
 * with the full command line first, since seed, screen, day and stored preferences shape the run
 * as much as its input does. After that, Command takes actions the caller names itself, AfterFrame
 * turns what the input service saw in a frame into lines, and End adds the closing lines and the
 * result. Everything goes through Line, to a file or to a string in memory, with frames counted
 * from Begin.
 */
#include "app/InputRecorder.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/Options.h"
#include "app/RunRecord.h"
#include "game/core/DailySession.h"
#include "game/core/SceneIndexes.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/core/Log.h"
#include "platform/core/Quoted.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

// Nine significant digits bring any float back to the same value when read: 0.1f is written as
// 0.100000001.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// The type is written beside the value, so 3 stored as an int under Best becomes Best=int:3 and is
// not taken for a float or a string.
std::string PrefArgument(const std::string& key, const engine::PreferenceStore::Value& value) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) return key + "=int:" + std::to_string(v);
            else if constexpr (std::is_same_v<T, float>) return key + "=float:" + Number(v);
            else return key + "=string:" + v;
        },
        value);
}

}  // namespace

// Creates and truncates nothing, so RunHeadless can ask it before touching the disk. Whether the
// file can be written shows only in Open.
bool InputRecorder::Check(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "--record " + engine::Quoted(path) + ": is a folder";
        return false;
    }
    // A bare file name has an empty parent path and means the current folder, so there is no
    // folder to look for.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        error = "--record " + engine::Quoted(path) + ": the folder " + engine::Quoted(folder.string()) + " does not exist";
        return false;
    }
    return true;
}

bool InputRecorder::Open(const std::string& path, std::string& error) {
    if (!Check(path, error)) return false;
    // This empties an existing file at once, which is why clashes with other files must be ruled
    // out earlier.
    file_.reset(std::fopen(path.c_str(), "w"));
    if (!file_) {
        error = "--record " + engine::Quoted(path) + ": cannot be written (" +
                std::error_code(errno, std::generic_category()).message() + ")";
        return false;
    }
    path_ = path;
    return true;
}

void InputRecorder::OpenInMemory() {
    inMemory_ = true;
    text_.clear();
    text_.reserve(64 * 1024);  // several ten-minute runs' taps
}

// With Begin called at frame 100, frame 112 gives "at 12 ".
std::string InputRecorder::At(engine::Engine& engine) const {
    return "at " + std::to_string(engine.clock().frameCount() - frameBase_) + " ";
}

// Call it once the preferences are loaded and before the first frame to be recorded: the header
// takes the store and the screen size as they are now.
void InputRecorder::Begin(engine::Engine& engine, const Options& options, uint64_t seed, const char* where) {
    if (!isOpen()) return;
    frameBase_ = engine.clock().frameCount();
    inBackground_ = engine.Service<engine::Input>().appPaused();
    warnedShape_ = pressWritten_ = false;
    const auto& screen = engine.Service<engine::Screen>();
    width_ = screen.width();
    height_ = screen.height();
    std::string command = "penguin-shaft --headless --seed " + std::to_string(seed) + " --screen " +
                          std::to_string(width_) + "x" + std::to_string(height_);
    if (options.randomState) command += " --random " + RandomStateText(*options.randomState);
    if (options.startScene != 0) command += " --start-scene " + std::to_string(options.startScene);
    // The day a daily run is of (the one at the start, or the one the menu's Daily button plays),
    // so the replay plays that day's run whatever day it runs on.
    if (DailySession::active() || options.startScene != ToIndex(SceneIndexes::GAMEPLAY))
        command += " --daily " + game::DateText(DailySession::active() ? DailySession::day() : DailySession::DayToPlay());
    // The stored language decides when there is one; without, the device's does.
    const std::string language = engine.Service<engine::DeviceService>().device().SystemLanguage();
    // English is left out because RunHeadless falls back to it when no language is given.
    if (language != "English" && IsLanguageName(language)) command += " --system-language " + language;
    // The command names no --data-dir, so a replay starts with a fresh temporary store; every
    // stored value has to come along here.
    for (const auto& [key, value] : engine.Service<engine::PreferenceStore>().values())
        command += " --pref " + ShellWord(PrefArgument(key, value));
    const std::string name = inMemory_ ? "FILE" : ShellWord(std::filesystem::path(path_).filename().string());
    if (!inMemory_) command += " --script " + name;
    Line(std::string("# A run of Penguin Shaft recorded ") + where + ". To replay it:");
    Line("#   " + command);
    Line("# or: penguin-shaft --headless --replay " + name);
    if (options.autoplay) Line("# The bot played: its presses are recorded as the taps they are, so the replay needs no bot.");
}

// isPress says the line already stands for this frame's press, so that AfterFrame does not write a
// tap for it as well.
void InputRecorder::Command(long long frame, const std::string& command, bool isPress) {
    if (!isOpen()) return;
    pressWritten_ = pressWritten_ || isPress;
    Line("at " + std::to_string(frame - frameBase_) + " " + command);
}

void InputRecorder::DumpEvery(int frames) {
    if (!isOpen()) return;
    Line("every " + std::to_string(frames) + " dump");
}

void InputRecorder::AfterFrame(engine::Engine& engine) {
    if (!isOpen()) return;
    const auto& input = engine.Service<engine::Input>();
    const auto& screen = engine.Service<engine::Screen>();
    // Only a frame with input builds a line: most frames have none.
    const bool background = input.appPaused() != inBackground_;
    if (!background && !input.backPressed() && !input.primaryPressed()) {
        // A click that led to no press must not swallow the tap of a later frame.
        pressWritten_ = false;
        return;
    }
    const bool sameShape = screen.width() == width_ && screen.height() == height_;
    if (!sameShape && !warnedShape_) {
        warnedShape_ = true;
        engine::Log::Warning("recording a run: the play area changed from " + std::to_string(width_) + "x" +
                             std::to_string(height_) + " to " + std::to_string(screen.width()) + "x" +
                             std::to_string(screen.height()) +
                             " during the run; the shaft's edges follow it, so the replay may part from this run");
    }
    if (input.appPaused() != inBackground_) {
        inBackground_ = input.appPaused();
        Line(At(engine) + "background " + (inBackground_ ? "on" : "off"));
    }
    if (input.backPressed()) Line(At(engine) + "back");
    const bool pressWritten = std::exchange(pressWritten_, false);
    if (input.primaryPressed() && !pressWritten && screen.width() > 0 && screen.height() > 0) {
        engine::Vec2 p = input.pressPosition();
        // Points are pixels of the header's play area; the same area keeps them exact.
        if (!sameShape) {
            // Recorded at width 1080 and now 540 wide, a press at x 270 is written as 540.
            p.x = p.x * static_cast<float>(width_) / static_cast<float>(screen.width());
            p.y = p.y * static_cast<float>(height_) / static_cast<float>(screen.height());
        }
        // Built on the stack: a press in the middle of a run allocates nothing.
        char line[96];
        std::snprintf(line, sizeof line, "at %d tap %.9g %.9g", engine.clock().frameCount() - frameBase_,
                      static_cast<double>(p.x), static_cast<double>(p.y));
        Line(line);
    }
}

bool InputRecorder::End(engine::Engine& engine) {
    if (!isOpen()) return true;
    const std::string at = At(engine);
    // Without a frame the lines would say "at 0", which RunHeadless, counting from 1, never
    // reaches.
    if (engine.clock().frameCount() > frameBase_) {
        Line(at + "dump");
        Line(at + "quit");
        Line(ResultLine(ResultOf(engine.Service<engine::RunnerReport>().GameFacts())));
    }
    inMemory_ = false;
    if (!file_) return true;
    // The stream's error flag stays set, so this also catches a write that failed in an earlier
    // Line, where results are not looked at.
    const bool ok = std::fflush(file_.get()) == 0 && !std::ferror(file_.get());
    file_.reset();
    return ok;
}

// Needs memory mode or an open file; the public methods check isOpen first.
void InputRecorder::Line(std::string_view text) {
    if (inMemory_) {
        text_ += text;
        text_ += '\n';
        return;
    }
    std::fwrite(text.data(), 1, text.size(), file_.get());
    std::fputc('\n', file_.get());
    // A crash or a killed window still leaves the input up to here.
    std::fflush(file_.get());
}
