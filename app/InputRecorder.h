#pragma once
#include <cstdio>
#include <memory>
#include <string>

struct Options;

namespace engine {
class Engine;
}

// Writes what reached the game in the window, frame by frame, as a headless runner script: a
// press as `tap` at its point on the 1080x1920 reference screen, the back key, going to the
// background and back. Its first lines give the command that replays it (the seed, the start
// scene and every stored preference the run began with); it ends with a `dump` and a `quit` on
// the last frame, so the replay stops where the window did and prints the state it ended in.
//
// A press that is held over several frames replays as a tap on the frame it went down: the game
// reacts to presses, and a touch screen's slider drag is not recorded.
class InputRecorder {
public:
    // Whether path can be a script: not a folder, in a folder that exists. Checked before
    // anything is created, so a refused command line leaves no trace.
    static bool Check(const std::string& path, std::string& error);
    // Opens (truncates) the file. False with a message naming it when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    // The header, before the first frame, once the preferences are in place.
    void Begin(engine::Engine& engine, const Options& options, uint64_t seed);
    // After each frame: what that frame's input was. Taps are left out while the autoplay bot
    // plays (its taps come back by themselves when the replay runs with --autoplay).
    void AfterFrame(engine::Engine& engine, bool recordTaps);
    // The last frame's dump and quit; flushes. False if the file could not all be written.
    bool End(engine::Engine& engine);

private:
    void Line(const std::string& text);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
    std::string path_;
    bool inBackground_ = false;
    bool warnedShape_ = false;
};
