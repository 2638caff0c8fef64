#pragma once
#include <cstdio>
#include <memory>
#include <string>

struct Options;

namespace engine {
class Engine;
}

// Writes what reached the game, frame by frame, as a run record (app/RunRecord.h): a press as
// `tap` at its point in pixels of the play area, the back key, going to the background and back.
// Its header gives the command that replays it (the seed, the play area's size, the start scene,
// the device language and every stored preference the run began with); it ends with a `dump`
// and a `quit` on the last frame, so the replay stops where the run did and prints the state it
// ended in, and a `# result:` line with what the run reached.
//
// A press that is held over several frames replays as a tap on the frame it went down: the game
// reacts to presses, and a touch screen's slider drag is not recorded. The autoplay bot's
// presses are presses like any other, so a bot's run replays without the bot.
class InputRecorder {
public:
    // Whether path can be a script: not a folder, in a folder that exists. Checked before
    // anything is created, so a refused command line leaves no trace.
    static bool Check(const std::string& path, std::string& error);
    // Opens (truncates) the file. False with a message naming it when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    // The header, before the first frame, once the preferences are in place and the play area
    // has its size. `where` says which front end recorded it ("in the window", "headless").
    void Begin(engine::Engine& engine, const Options& options, uint64_t seed, const char* where);
    // A headless script's command, written as it is, for the frame about to run: a `click`
    // (which presses: isPress, so that press is not written again as a tap), `slide`, `toggle`
    // or `dump`.
    void Command(long long frame, const std::string& command, bool isPress);
    // A script's `every N dump`, so the replay writes the same state lines.
    void DumpEvery(int frames);
    // After each frame: what that frame's input was.
    void AfterFrame(engine::Engine& engine);
    // The last frame's dump and quit; flushes. False if the file could not all be written.
    bool End(engine::Engine& engine);

private:
    void Line(const std::string& text);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
    std::string path_;
    int width_ = 0, height_ = 0;  // the header's play area
    bool inBackground_ = false;
    bool pressWritten_ = false;  // this frame's press went in as a command
    bool warnedShape_ = false;
};
