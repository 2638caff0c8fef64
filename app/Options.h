#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    // The random source's whole state after seeding (--random A:B:C:D, hexadecimal words): a
    // record of a run that began mid-session starts the source where that run found it.
    std::optional<std::array<uint64_t, 4>> randomState;
    std::vector<Pref> prefs;
    // Empty: the system's own (window); "English" headless.
    std::string systemLanguage;
    int startScene = 0;
    bool autoplay = false;
    // With --autoplay: game seconds a run lasts before the bot lets it end; 0 never.
    int autoplayDieAfter = 0;
    // "YYYY-MM-DD" (checked), or empty: the day whose daily run the Daily button plays instead of
    // today's; with the gameplay scene as the start scene, the first run is that daily run.
    std::string daily;
    // The run's input is written there as a run record (a runner script with its header).
    std::string record;
    // The world leaderboard's address (--leaderboard URL), as given; checked by ParseServerAddress.
    std::string leaderboard;
    // Headless only.
    int fps = 60;
    // The play area in pixels (--screen WxH): the shaft's edges come from its shape, and tap
    // points are pixels of it.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // A run record to play (--replay): its header sets the run, its body is the script.
    std::string replay;
    long long frames = -1;  // -1: until `quit`, at most kDefaultFrames
    std::string script;     // "-": standard input
    std::string out;

    static constexpr long long kDefaultFrames = 36000;
    static constexpr int kMinScreenSide = 16;
    static constexpr int kMaxScreenSide = 16384;
};


// Reads the command line into options. False with one message naming the argument and what is
// wrong in error.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);
// The same for arguments already split off the program's name; they may hold any byte, a NUL
// included (the page's address gives such ones).
bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error);
// Reads a page's address query (location.search: "?start-scene=5&seed=3", the '?' optional) as
// the command line: start-scene, seed and system-language are taken as their --options are,
// checked the same and refused with the same messages; other keys belong to the page's host and
// are left alone. Keys and values are percent-decoded ('+' is a space) and kept whole, so an
// escaped NUL or a bidi control reaches the check (and the message echoes it escaped) instead of
// cutting or turning the value. A key given twice is refused rather than one of its values
// silently winning.
bool ParseAddressOptions(std::string_view query, Options& options, std::string& error);
// A leaderboard server's address, read strictly: http:// or https://, a host name (letters,
// digits, '-' and '.') or an IPv4 address, an optional port from 1 to 65535, and nothing after
// but an optional "/". No user, path, query or fragment, so nothing in it can reach a request
// but the host and port.
struct ServerAddress {
    bool https = false;
    std::string host;
    int port = 0;          // the scheme's own when not given
    std::string Text() const;  // "http://host:port"
};
// False with why (without the address) when text is not such an address.
bool ParseServerAddress(std::string_view text, ServerAddress& address, std::string& why);
// The random source's state as --random takes it: "A:B:C:D" in hexadecimal.
std::string RandomStateText(const std::array<uint64_t, 4>& state);
// The --help text.
std::string UsageText();
// The language names --system-language accepts.
bool IsLanguageName(const std::string& name);
