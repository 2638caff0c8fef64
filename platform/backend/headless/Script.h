#pragma once
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace engine {

// One line of a runner script (see README, "Headless runner").
struct ScriptCommand {
    enum class Kind { Tap, Click, Slide, Toggle, Back, Background, Dump, Quit };
    Kind kind = Kind::Dump;
    int frame = 0;  // 1 is the first frame
    int line = 0;   // in the script file, for messages
    bool hasPoint = false;
    float x = 0, y = 0;  // tap: screen pixels, origin bottom-left
    std::string name;    // click, slide, toggle
    float value = 0;     // slide: 0..1
    bool on = false;     // background
};

struct Script {
    std::vector<ScriptCommand> commands;  // in file order; frames never decrease
    std::vector<int> dumpEvery;           // `every N dump`
};

// The longest command (a line without its comment), and the largest script a run reads: a
// command is a few words, and a file beyond these is not a script (an endless stream such as
// /dev/zero, say).
inline constexpr size_t kScriptCommandLimit = 4096;
inline constexpr size_t kScriptSizeLimit = 16 * 1024 * 1024;

// Reads a whole script. False with "line N: what is wrong" in error at the first bad line (a
// command longer than kScriptCommandLimit is one). screenWidth/Height bound tap points.
bool ParseScript(std::istream& in, Script& out, std::string& error, float screenWidth = 1080,
                 float screenHeight = 1920);

}  // namespace engine
