/*
 * Turns the command line, or the query of a web address, into an Options and checks each value as
 * it is read. ParseOptions copies argv and ParseAddressOptions rewrites the query as --key=value
 * arguments; both end in ParseArguments, which reads from left to right and then checks the
 * combinations that need the whole line. The first problem stops the parse with false and a
 * message, and the Options may then be half filled. ParseServerAddress is used both here and by
 * the leaderboard's setup, so the two accept the same addresses.
 */
#include "app/Options.h"

#include <climits>
#include <cstdio>
#include <vector>

#include "game/core/DailyRun.h"
#include "platform/core/DecimalNumber.h"
#include "platform/core/Quoted.h"

namespace {

// Built at the first call and then shared by reference. "Unknown" is in the list, so it passes as
// a language name too.
const std::vector<std::string>& LanguageNames() {
    static const std::vector<std::string> names = {
        "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",  "Catalan",  "Chinese",
        "ChineseSimplified", "ChineseTraditional", "Czech", "Danish", "Dutch", "English", "Estonian",
        "Faroese",   "Finnish",    "French",     "German",     "Greek",      "Hebrew",   "Hungarian",
        "Icelandic", "Indonesian", "Italian",    "Japanese",   "Korean",     "Latvian",  "Lithuanian",
        "Norwegian", "Polish",     "Portuguese", "Romanian",   "Russian",    "SerboCroatian", "Slovak",
        "Slovenian", "Spanish",    "Swedish",    "Thai",       "Turkish",    "Ukrainian", "Vietnamese",
        "Unknown"};
    return names;
}

// Takes both cases and gives -1 for anything else, so one call both tests and converts: 'f' gives
// 15, 'g' gives -1.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding as browsers do it for a query: '+' is a space, %HH a byte, and a '%' not
// followed by two hex digits stays as it is.
std::string DecodeQueryPart(std::string_view part) {
    std::string out;
    // Decoding never makes the text longer, so one allocation is enough.
    out.reserve(part.size());
    for (size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < part.size() && HexValue(part[i + 1]) >= 0 && HexValue(part[i + 2]) >= 0) {
            // The byte goes straight to the output and is not looked at again: %2B gives 2 * 16 +
            // 11 = 43, a real '+', and does not turn into a space.
            out += static_cast<char>(HexValue(part[i + 1]) * 16 + HexValue(part[i + 2]));
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at the first '=' and at the first ':' after it, so a value may hold both signs:
// name=string:a:b=c gives the key name, the type string and the value a:b=c. A key cannot contain
// '='. On failure pref may already hold the key, so callers must drop it.
bool ParsePref(const std::string& text, Options::Pref& pref, std::string& why) {
    size_t eq = text.find('=');
    // The test comes first because npos + 1 wraps to 0 and would start the search at the beginning
    // of the text.
    size_t colon = eq == std::string::npos ? std::string::npos : text.find(':', eq + 1);
    if (eq == std::string::npos || colon == std::string::npos) {
        why = "expected KEY=TYPE:VALUE";
        return false;
    }
    pref.key = text.substr(0, eq);
    // For k=int:5 the '=' is at 1 and the ':' at 5, so 5 - 1 - 1 = 3 characters are taken: int.
    std::string type = text.substr(eq + 1, colon - eq - 1);
    std::string value = text.substr(colon + 1);
    if (pref.key.empty()) {
        why = "the key is empty";
        return false;
    }
    if (type == "int") {
        long long v = 0;
        // The limits passed here are what make the cast to int below lossless.
        if (!engine::ParseWholeNumber(value, INT_MIN, INT_MAX, v)) {
            why = engine::Quoted(value) + " is not a 32-bit whole number";
            return false;
        }
        pref.type = Options::Pref::Type::Int;
        pref.intValue = static_cast<int>(v);
    } else if (type == "float") {
        float v = 0;
        std::string problem;
        if (!engine::ParseFloatNumber(value, v, &problem)) {
            why = engine::Quoted(value) + " " + problem;
            return false;
        }
        pref.type = Options::Pref::Type::Float;
        pref.floatValue = v;
    } else if (type == "string") {
        pref.type = Options::Pref::Type::String;
        pref.stringValue = value;
    } else {
        why = "the type " + engine::Quoted(type) + " is not int, float or string";
        return false;
    }
    return true;
}

}  // namespace

// The match is exact and minds the case: "English" passes, "english" does not.
bool IsLanguageName(const std::string& name) {
    for (const std::string& n : LanguageNames())
        if (n == name) return true;
    return false;
}

// Writes the form --random reads back, in lower case and without leading zeros: {1, 0, 255, 16}
// gives 1:0:ff:10. At most 4 * 16 digits, 3 colons and the ending null are 68 characters, within
// the 80.
std::string RandomStateText(const std::array<uint64_t, 4>& state) {
    char words[80];
    // The casts match %llx, since uint64_t is unsigned long on some platforms.
    std::snprintf(words, sizeof words, "%llx:%llx:%llx:%llx", static_cast<unsigned long long>(state[0]),
                  static_cast<unsigned long long>(state[1]), static_cast<unsigned long long>(state[2]),
                  static_cast<unsigned long long>(state[3]));
    return words;
}

// The names, ranges and defaults are plain text here, so a change to an option in ParseArguments
// has to be made here by hand as well.
std::string UsageText() {
    return "usage: penguin-shaft [--fullscreen | --windowed] [--data-dir DIR]\n"
           "       penguin-shaft --headless [options]\n"
           "\n"
           "  --help                 this text\n"
           "  --version              the game's version\n"
           "  --fullscreen           start full screen (window)\n"
           "  --windowed             start in a window (window; the default)\n"
           "  --data-dir DIR         where the preference store lives\n"
           "  --pref KEY=TYPE:VALUE  set a stored preference first; TYPE is int, float or string\n"
           "  --seed N               seed of the random source (default 1 headless; the window picks\n"
           "                         one and logs it)\n"
           "  --random A:B:C:D       the random source's state after seeding (a record's header sets it)\n"
           "  --system-language L    the device language (English, French, German, ...)\n"
           "  --start-scene N        open scene N first (default 0, the logo scene)\n"
           "  --autoplay             a built-in bot plays the gameplay scene (in the window: an\n"
           "                         attract mode)\n"
           "  --autoplay-die-after S with --autoplay: the bot stops playing once a run has lasted S\n"
           "                         seconds of game time (1 to 86400), so runs end and restart\n"
           "  --daily YYYY-MM-DD     the daily run of that UTC day instead of today's (the Daily button,\n"
           "                         or the first run with --start-scene 5)\n"
           "  --headless             run without a window, sound or wall clock\n"
           "  --record FILE          write the run's input as a run record that --headless --replay plays\n"
           "  --leaderboard URL      the world leaderboard's server (http://HOST[:PORT] or https://...);\n"
           "                         finished runs are sent there when the player takes part\n"
           "headless only:\n"
           "  --fps N                fixed frame rate of the simulated clock, 3 to 1000 (default 60)\n"
           "  --frames N             stop after N frames (default: at `quit`, or 36000)\n"
           "  --script FILE          input script; - reads standard input\n"
           "  --out FILE             write state lines there instead of standard output\n"
           "  --screen WxH           the play area in pixels (default 1080x1920); tap points are its pixels\n"
           "  --replay FILE          play a run record: its header sets the run (only --frames and --out\n"
           "                         may be added)\n";
}

bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseArguments(args, options, error);
}

// Starts from a fresh Options, so nothing set earlier by the caller survives. An option given
// twice keeps its last value, except --pref, which adds one preference each time.
bool ParseArguments(const std::vector<std::string>& argv, Options& o, std::string& error) {
    o = Options{};
    bool sawFullscreen = false, sawWindowed = false;
    // Names are collected during the loop and judged after it, so --fps may stand before or after
    // --headless.
    std::vector<std::string> headlessOnly, given;
    const size_t argc = argv.size();
    for (size_t i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0)
            if (size_t eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        // Takes the value after '=' or else the next argument, moving i past it. The next argument
        // is taken as it stands, even one that begins with dashes. A value after '=' may be empty,
        // which is why the file and folder options test for that themselves.
        auto takeValue = [&](const char* what) {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                error = arg + " needs " + what;
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto noValue = [&]() {
            if (!inlineValue) return true;
            error = arg + " takes no value";
            return false;
        };
        // Returns false each time, so a branch can set the message and leave in one statement.
        auto bad = [&](const std::string& what) {
            error = arg + " " + engine::Quoted(value) + ": " + what;
            return false;
        };
        long long n = 0;
        engine::WholeNumberFault fault{};
        // Holds the bare name without any =value, the form the --replay check below compares.
        given.push_back(arg);
        if (arg == "--help") {
            if (!noValue()) return false;
            o.help = true;
        } else if (arg == "--version") {
            if (!noValue()) return false;
            o.version = true;
        } else if (arg == "--headless") {
            if (!noValue()) return false;
            o.headless = true;
        } else if (arg == "--fullscreen") {
            if (!noValue()) return false;
            o.fullscreen = true;
            sawFullscreen = true;
        } else if (arg == "--windowed") {
            if (!noValue()) return false;
            o.fullscreen = false;
            sawWindowed = true;
        } else if (arg == "--data-dir") {
            if (!takeValue("a folder")) return false;
            if (value.empty()) return bad("the folder name is empty");
            o.dataDir = value;
        } else if (arg == "--pref") {
            if (!takeValue("KEY=TYPE:VALUE")) return false;
            Options::Pref pref;
            std::string why;
            if (!ParsePref(value, pref, why)) return bad(why);
            o.prefs.push_back(std::move(pref));
        } else if (arg == "--seed") {
            if (!takeValue("a number")) return false;
            unsigned long long seed = 0;
            if (!engine::ParseUnsignedNumber(value, ULLONG_MAX, seed)) return bad("the seed must be a whole number from 0 to 18446744073709551615");
            o.seed = seed;
            // Zero is a valid seed, so the number alone cannot tell whether one was given.
            o.seedGiven = true;
        } else if (arg == "--random") {
            if (!takeValue("four hexadecimal words A:B:C:D")) return false;
            std::array<uint64_t, 4> state{};
            size_t at = 0;
            bool good = true;
            for (int w = 0; w < 4 && good; ++w) {
                // The first three words end at a colon and the fourth at the end of the text. A
                // fifth word would leave a colon inside the fourth, where HexValue refuses it.
                const size_t end = w < 3 ? value.find(':', at) : value.size();
                // Refuses a missing colon, an empty word and one over 16 digits. Sixteen digits of
                // 4 bits fill the 64 exactly, so the shift below never drops a digit.
                if (end == std::string::npos || end == at || end - at > 16) {
                    good = false;
                    break;
                }
                for (size_t i = at; i < end && good; ++i) {
                    const int d = HexValue(value[i]);
                    if (d < 0) good = false;
                    // Each digit moves the word up by 4 bits: 1f goes from 0 to 1, then to 1 * 16
                    // + 15 = 31.
                    state[static_cast<size_t>(w)] = state[static_cast<size_t>(w)] << 4 | static_cast<uint64_t>(d < 0 ? 0 : d);
                }
                at = end + 1;
            }
            if (!good || state == std::array<uint64_t, 4>{})
                return bad("expected four words of 1 to 16 hexadecimal digits, A:B:C:D, not all zero");
            o.randomState = state;
        } else if (arg == "--system-language") {
            if (!takeValue("a language name")) return false;
            if (!IsLanguageName(value)) return bad("not a language name (English, French, German, Portuguese, Spanish, Arabic, ...)");
            o.systemLanguage = value;
        } else if (arg == "--start-scene") {
            if (!takeValue("a scene number")) return false;
            // The fault separates a number that is too large from text that is no such number, so
            // each gets its own message.
            if (!engine::ParseWholeNumber(value, 0, INT_MAX, n, &fault))
                return bad(fault == engine::WholeNumberFault::TooLarge
                               ? "no scene has so large a number (the largest there can be is 2147483647)"
                               : "the scene number must be a whole number of 0 or more");
            o.startScene = static_cast<int>(n);
        } else if (arg == "--fps") {
            if (!takeValue("a frame rate")) return false;
            // The engine clamps a frame to 1/3 s, so slower rates could not keep 1/N per frame.
            if (!engine::ParseWholeNumber(value, 3, 1000, n)) return bad("the frame rate must be a whole number from 3 to 1000");
            o.fps = static_cast<int>(n);
            headlessOnly.push_back(arg);
        } else if (arg == "--frames") {
            if (!takeValue("a number of frames")) return false;
            if (!engine::ParseWholeNumber(value, 0, LLONG_MAX, n, &fault))
                return bad(fault == engine::WholeNumberFault::TooLarge
                               ? "more frames than a run can count (the most is 9223372036854775807)"
                               : "the number of frames must be a whole number of 0 or more");
            o.frames = n;
            headlessOnly.push_back(arg);
        } else if (arg == "--script") {
            if (!takeValue("a file (or - for standard input)")) return false;
            if (value.empty()) return bad("the file name is empty");
            o.script = value;
            headlessOnly.push_back(arg);
        } else if (arg == "--autoplay") {
            if (!noValue()) return false;
            o.autoplay = true;
        } else if (arg == "--autoplay-die-after") {
            if (!takeValue("a number of seconds")) return false;
            if (!engine::ParseWholeNumber(value, 1, 86400, n))
                return bad("the seconds must be a whole number from 1 to 86400");
            o.autoplayDieAfter = static_cast<int>(n);
        } else if (arg == "--daily") {
            if (!takeValue("a date (YYYY-MM-DD)")) return false;
            game::CivilDate day;
            // The parsed day serves only as a check; the option keeps the text as typed.
            if (!game::ParseDate(value, day)) return bad("not a date written YYYY-MM-DD with a real day (2026-12-25, say)");
            o.daily = value;
        } else if (arg == "--record") {
            if (!takeValue("a file")) return false;
            if (value.empty()) return bad("the file name is empty");
            o.record = value;
        } else if (arg == "--leaderboard") {
            if (!takeValue("a server address (http://127.0.0.1:8090, say)")) return false;
            ServerAddress address;
            std::string why;
            // Also parsed only to refuse a wrong address early. The text is stored, and
            // ConnectLeaderboard parses it again.
            if (!ParseServerAddress(value, address, why)) return bad(why);
            o.leaderboard = value;
        } else if (arg == "--replay") {
            if (!takeValue("a run record file")) return false;
            if (value.empty()) return bad("the file name is empty");
            o.replay = value;
            headlessOnly.push_back(arg);
        } else if (arg == "--screen") {
            if (!takeValue("a size WxH")) return false;
            const size_t x = value.find('x');
            long long w = 0, h = 0;
            const std::string range = std::to_string(Options::kMinScreenSide) + " to " + std::to_string(Options::kMaxScreenSide);
            // Both sides are read with a wide range first, so a number that is merely too small or
            // too large gets the message with the limits and not the one about the form. A second
            // 'x' ends up in the height and fails there.
            if (x == std::string::npos ||
                !engine::ParseWholeNumber(std::string_view(value).substr(0, x), 0, LLONG_MAX, w) ||
                !engine::ParseWholeNumber(std::string_view(value).substr(x + 1), 0, LLONG_MAX, h))
                return bad("expected WIDTHxHEIGHT in whole pixels, such as 1080x1920");
            if (w < Options::kMinScreenSide || h < Options::kMinScreenSide || w > Options::kMaxScreenSide ||
                h > Options::kMaxScreenSide)
                return bad("each side must be from " + range + " pixels");
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
            headlessOnly.push_back(arg);
        } else if (arg == "--out") {
            if (!takeValue("a file")) return false;
            if (value.empty()) return bad("the file name is empty");
            o.out = value;
            headlessOnly.push_back(arg);
        } else {
            // Quotes the argument as typed, since arg has lost any =value by now.
            error = "unknown argument " + engine::Quoted(argv[i]) + " (--help lists them)";
            return false;
        }
    }
    // Help and version skip the combination checks below, but a bad value anywhere on the line has
    // already been refused above.
    if (o.help || o.version) return true;
    // The smallest accepted value is 1, so 0 can stand for not given.
    if (o.autoplayDieAfter > 0 && !o.autoplay) {
        error = "--autoplay-die-after needs --autoplay";
        return false;
    }
    if (sawFullscreen && sawWindowed) {
        error = "--fullscreen and --windowed cannot both be given";
        return false;
    }
    if (o.headless && (sawFullscreen || sawWindowed)) {
        error = std::string(sawFullscreen ? "--fullscreen" : "--windowed") + " is for the window, not --headless";
        return false;
    }
    // Names the first such option on the line. --replay is in this list too, so past this point a
    // replay is known to be headless.
    if (!o.headless && !headlessOnly.empty()) {
        error = headlessOnly.front() + " needs --headless";
        return false;
    }
    if (!o.replay.empty())
        for (const std::string& name : given) {
            // A list of what is allowed, not of what is refused: a new option is turned down with
            // --replay until it is added here.
            if (name == "--headless" || name == "--replay" || name == "--frames" || name == "--out") continue;
            if (name == "--script")
                error = "--script cannot be given with --replay: the record's body is the script";
            else if (name == "--data-dir")
                error = "--data-dir cannot be given with --replay: a replay starts from the stored values its "
                        "header lists, in a fresh folder, and leaves every store alone";
            else if (name == "--record")
                error = "--record cannot be given with --replay: the record is already written";
            else
                error = name + " cannot be given with --replay: the record's header sets how the run starts "
                               "(only --frames and --out may be added)";
            return false;
        }
    return true;
}

// The port is written even when it is the scheme's default, and ParseServerAddress can read the
// result back.
std::string ServerAddress::Text() const {
    return std::string(https ? "https://" : "http://") + host + ":" + std::to_string(port);
}

// Fills a local copy and assigns it at the end, so address is unchanged on failure. The scheme is
// matched in lower case only.
bool ParseServerAddress(std::string_view text, ServerAddress& address, std::string& why) {
    ServerAddress a;
    if (text.rfind("https://", 0) == 0) {
        a.https = true;
        text.remove_prefix(8);
    } else if (text.rfind("http://", 0) == 0) {
        text.remove_prefix(7);
    } else {
        why = "the address must start with http:// or https://";
        return false;
    }
    // Drops one closing slash. A second one, or a path, stays in the text and fails the host or
    // port check.
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    const size_t colon = text.find(':');
    // Without a colon the position is npos, and substr then takes the whole text as the host.
    const std::string_view host = text.substr(0, colon);
    if (host.empty() || host.size() > 253) {
        why = "the address has no host name (or one over 253 characters)";
        return false;
    }
    for (size_t i = 0; i < host.size(); ++i) {
        const char c = host[i];
        // A '-' or '.' may not come first, last or right after a dot: a-b.c passes, while a..b and
        // a. do not. Brackets are not in the set, so an IPv6 address in brackets is refused.
        const bool good = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          ((c == '-' || c == '.') && i > 0 && i + 1 < host.size() && host[i - 1] != '.');
        if (!good) {
            why = "the host may hold only letters, digits, '-' and '.' (no user, path, query or fragment)";
            return false;
        }
    }
    a.host = std::string(host);
    // The scheme's default port holds unless a colon follows the host.
    a.port = a.https ? 443 : 80;
    if (colon != std::string_view::npos) {
        long long port = 0;
        // Everything after the colon has to be the number, so 8090/runs is refused. Port 0 is
        // outside the range.
        if (!engine::ParseWholeNumber(text.substr(colon + 1), 1, 65535, port)) {
            why = "the port must be a whole number from 1 to 65535, and nothing may follow it but '/'";
            return false;
        }
        a.port = static_cast<int>(port);
    }
    address = std::move(a);
    return true;
}

// Takes only the keys in kTaken and passes over the others without an error, so unrelated
// parameters in the address do no harm. What is taken goes through the same checks as the command
// line.
bool ParseAddressOptions(std::string_view query, Options& options, std::string& error) {
    static constexpr std::string_view kTaken[] = {"start-scene", "seed", "system-language"};
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> seen;  // key, value
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // After the last pair the rest becomes empty, which ends the loop.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        // Decoding comes after the split, so an escaped & or = (%26, %3D) stays part of its key or
        // value and does not cut it.
        const std::string key = DecodeQueryPart(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string() : DecodeQueryPart(pair.substr(eq + 1));
        bool taken = false;
        for (std::string_view k : kTaken) taken = taken || key == k;
        if (!taken) continue;
        // Stricter than the command line, where the last value would win. The keys are compared
        // decoded, so two spellings of one key count as the same.
        for (const auto& [k, v] : seen)
            if (k == key) {
                error = "--" + key + " is given twice in the address (" + engine::Quoted(v) + " and " +
                        engine::Quoted(value) + "); give it once";
                return false;
            }
        seen.emplace_back(key, value);
        // Joined with '=' so the value stays with its key: an empty value, or one that begins with
        // dashes, cannot be read as another argument or swallow the next one.
        args.push_back("--" + key + "=" + value);
    }
    return ParseArguments(args, options, error);
}
