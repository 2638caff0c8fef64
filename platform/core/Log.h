#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines go to standard error unless a sink is installed (tests capture them).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Write(LogLevel level, const std::string& message);
    // Returns the previous sink so a caller can restore it.
    static Sink SetSink(Sink sink);
};

// Installs a capturing sink for its lifetime; restores the previous one after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& Text() const { return text_; }
    int Count(const std::string& fragment) const;
    void Clear() { text_.clear(); }

private:
    std::string text_;
    Log::Sink previous_;
};

}  // namespace engine
