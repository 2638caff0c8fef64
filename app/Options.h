#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The command line, parsed (app/Options.cpp). Window and headless share it; what only one of
// them reads is marked.
struct Options {
    struct Pref {
        enum class Type { Int, Float, String };
        std::string key;
        Type type = Type::String;
        int intValue = 0;
        float floatValue = 0;
        std::string stringValue;
    };

    bool headless = false;
    bool help = false;
    bool version = false;
    // Window only: start full screen (--fullscreen) or in a window (--windowed, the default).
    bool fullscreen = false;
    // Empty: the default data folder (window) or a fresh temporary folder (headless).
    std::string dataDir;
    uint64_t seed = 1;
    bool seedGiven = false;  // the window picks a fresh seed otherwise
    std::vector<Pref> prefs;
    // Empty: the system's own (window); "English" headless.
    std::string systemLanguage;
    int startScene = 0;
    bool autoplay = false;
    // Window only: the run's input is written there as a runner script.
    std::string record;
    // Headless only.
    int fps = 60;
    long long frames = -1;  // -1: until `quit`, at most kDefaultFrames
    std::string script;     // "-": standard input
    std::string out;

    static constexpr long long kDefaultFrames = 36000;
};


// Reads the command line into options. False with one message naming the argument and what is
// wrong in error.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);
// The --help text.
std::string UsageText();
// The language names --system-language accepts.
bool IsLanguageName(const std::string& name);
