#include "app/InputRecorder.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <variant>

#include "app/Options.h"
#include "game/core/DailySession.h"
#include "game/core/SceneIndexes.h"
#include "platform/core/Log.h"
#include "platform/core/Quoted.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// One shell word: plain when it is safe, else in single quotes; a value with a control byte
// uses bash's $'...' so the command stays on the comment's one line.
std::string ShellWord(const std::string& word) {
    bool plain = !word.empty(), control = false;
    for (unsigned char c : word) {
        if (c < 0x20 || c == 0x7f) control = true;
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '/' || c == ':' || c == '=' || c == ','))
            plain = false;
    }
    if (plain) return word;
    std::string out;
    if (!control) {
        out = "'";
        for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    out = "$'";
    for (unsigned char c : word) {
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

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

bool InputRecorder::Check(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "--record " + engine::Quoted(path) + ": is a folder";
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        error = "--record " + engine::Quoted(path) + ": the folder " + engine::Quoted(folder.string()) + " does not exist";
        return false;
    }
    return true;
}

bool InputRecorder::Open(const std::string& path, std::string& error) {
    if (!Check(path, error)) return false;
    file_.reset(std::fopen(path.c_str(), "w"));
    if (!file_) {
        error = "--record " + engine::Quoted(path) + ": cannot be written (" +
                std::error_code(errno, std::generic_category()).message() + ")";
        return false;
    }
    path_ = path;
    return true;
}

void InputRecorder::Begin(engine::Engine& engine, const Options& options, uint64_t seed) {
    if (!file_) return;
    std::string command = "penguin-shaft --headless --seed " + std::to_string(seed);
    if (options.startScene != 0) command += " --start-scene " + std::to_string(options.startScene);
    if (options.autoplay) command += " --autoplay";
    // The day a daily run is of (the one at the start, or the one the menu's Daily button plays),
    // so the replay plays that day's run whatever day it runs on.
    if (DailySession::active() || options.startScene != ToIndex(SceneIndexes::GAMEPLAY))
        command += " --daily " + game::DateText(DailySession::active() ? DailySession::day() : DailySession::DayToPlay());
    for (const auto& [key, value] : engine.Service<engine::PreferenceStore>().values())
        command += " --pref " + ShellWord(PrefArgument(key, value));
    command += " --script " + ShellWord(std::filesystem::path(path_).filename().string());
    Line("# A run of Penguin Shaft recorded in the window. To replay it:");
    Line("#   " + command);
    if (options.autoplay) Line("# The bot played: its taps are its own and come back with --autoplay.");
}

void InputRecorder::AfterFrame(engine::Engine& engine, bool recordTaps) {
    if (!file_) return;
    const auto& input = engine.Service<engine::Input>();
    const auto& screen = engine.Service<engine::Screen>();
    const std::string at = "at " + std::to_string(engine.clock().frameCount()) + " ";
    if (!warnedShape_ && screen.width() * 16 != screen.height() * 9) {
        warnedShape_ = true;
        engine::Log::Warning("--record: the play area is " + std::to_string(screen.width()) + "x" +
                             std::to_string(screen.height()) +
                             ", not a 9:16 phone shape like the runner's 1080x1920; the shaft's edges differ, "
                             "so the replay may part from this run");
    }
    if (input.appPaused() != inBackground_) {
        inBackground_ = input.appPaused();
        Line(at + "background " + (inBackground_ ? "on" : "off"));
    }
    if (input.backPressed()) Line(at + "back");
    if (recordTaps && input.primaryPressed() && screen.width() > 0 && screen.height() > 0) {
        const engine::Vec2 p = input.pressPosition();
        Line(at + "tap " + Number(p.x * kReferenceWidth / static_cast<float>(screen.width())) + " " +
             Number(p.y * kReferenceHeight / static_cast<float>(screen.height())));
    }
}

bool InputRecorder::End(engine::Engine& engine) {
    if (!file_) return true;
    const std::string at = "at " + std::to_string(engine.clock().frameCount()) + " ";
    if (engine.clock().frameCount() > 0) {
        Line(at + "dump");
        Line(at + "quit");
    }
    const bool ok = std::fflush(file_.get()) == 0 && !std::ferror(file_.get());
    file_.reset();
    return ok;
}

void InputRecorder::Line(const std::string& text) {
    std::fputs(text.c_str(), file_.get());
    std::fputc('\n', file_.get());
    // A crash or a killed window still leaves the input up to here.
    std::fflush(file_.get());
}
