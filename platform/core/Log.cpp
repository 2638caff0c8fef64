/*
 * Sends each log line to one process-wide sink, or to standard error while that sink is empty. A
 * capture swaps its own sink in and puts the earlier one back when destroyed, so nested captures
 * must end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// Built on first use, so logging during static initialisation finds it ready.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, const std::string& message) {
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "penguin-shaft: %s: %s\n", LevelName(level), message.c_str());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the object must stay in place while installed.
    previous_ = Log::SetSink([this](LogLevel level, const std::string& message) {
        text_ += LevelName(level);
        text_ += ": ";
        text_ += message;
        text_ += '\n';
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    // Moves on one character per match, so overlaps count: "aa" occurs twice in "aaa".
    for (size_t at = text_.find(fragment); at != std::string::npos; at = text_.find(fragment, at + 1)) ++n;
    return n;
}

}  // namespace engine
