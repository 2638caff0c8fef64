// Runner scripts: any bytes either parse into commands that keep the documented promises
// (frames from 1, never decreasing, taps on the screen) or are refused with a line number.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/backend/headless/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    engine::Script script;
    std::string error;
    if (!engine::ParseScript(in, script, error, 1080, 1920)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    int last = 1;
    for (const engine::ScriptCommand& c : script.commands) {
        if (c.frame < last) std::abort();
        last = c.frame;
        if (c.kind == engine::ScriptCommand::Kind::Tap && c.hasPoint &&
            !(c.x >= 0 && c.x <= 1080 && c.y >= 0 && c.y <= 1920))
            std::abort();
        if (c.kind == engine::ScriptCommand::Kind::Slide && !(c.value >= 0 && c.value <= 1)) std::abort();
    }
    for (int every : script.dumpEvery)
        if (every < 1) std::abort();
    return 0;
}
