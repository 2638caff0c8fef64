/*
 * Turns the command line into a Settings value: starting from the defaults, ParseSettings reads
 * options as pairs of name and value and stops at the first one it cannot use. Numbers go through
 * Whole or Real, which parse and range-check in one step. Thread counts still at zero are worked
 * out after the loop, once the worker count and queue length are final. On a false return the
 * settings may be half filled, so a caller should use just the error text.
 */
#include "server/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>

#include "platform/core/Quoted.h"

namespace server {

namespace {

// from_chars skips no leading space and takes no plus sign, and p == end refuses trailing
// characters, so " 80", "+80", "80x" and an empty text all fail. A number too big for long long
// fails through ec. out may already hold a value when the range test fails, so read it only after
// true.
bool Whole(const std::string& text, long long low, long long high, long long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && out >= low && out <= high;
}

// Works like Whole, for fractions. from_chars also reads "inf" and "nan", which isfinite turns
// away; exponents such as "1e3" are accepted.
bool Real(const std::string& text, double low, double high, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out) && out >= low && out <= high;
}

}  // namespace

// The defaults and ranges in this text are typed by hand. A change to a default in Settings or to
// a limit in ParseSettings has to be repeated here.
std::string SettingsUsage() {
    return "usage: penguin-shaft-server [options]\n"
           "  --host ADDRESS       address to listen on (default 127.0.0.1)\n"
           "  --port N             port, 1 to 65535, or 0 for any free one (default 8090)\n"
           "  --data DIR           folder of the SQLite database (default server-data)\n"
           "  --database URL       postgresql://... : keep runs in PostgreSQL instead; put the password\n"
           "                       in PGPASSWORD or ~/.pgpass, not in the address\n"
           "  --db-connections N   PostgreSQL connections open at most, 1 to 1000 (default 8)\n"
           "  --runner PATH        the game binary that replays runs (default: penguin-shaft beside this one)\n"
           "  --web DIR            also serve this web build at /\n"
           "  --workers N          replay threads, 1 to 256 (default: one per core)\n"
           "  --http-threads N     request threads, 1 to 1024 (default: workers + queue + 8)\n"
           "  --queue N            runs waiting for replay before 503, 1 to 100000 (default 64)\n"
           "  --body-limit BYTES   largest request body, 1024 to 16777216 (default 262144)\n"
           "  --replay-seconds S   wall time a replay may take, 0.1 to 3600 (default 30)\n"
           "  --frame-cap N        frames a record may last, 1 to 10000000 (default 216000)\n"
           "  --rate R             submissions per second per address, 0.001 to 100000 (default 1)\n"
           "  --burst N            submissions in a burst per address, 1 to 100000 (default 20)\n";
}

bool ParseSettings(const std::vector<std::string>& args, Settings& s, bool& help, std::string& error) {
    // Whatever the caller had in s is dropped, so options left out take their defaults.
    s = Settings{};
    help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Tested before the look for a value, because --help takes none. Parsing goes on
        // afterwards, so a bad option later in the line still makes the call fail.
        if (arg == "--help") {
            help = true;
            continue;
        }
        // The last word has nothing after it. "--port" gets the message about a missing value,
        // "foo" the one about an unknown argument.
        if (i + 1 >= args.size()) {
            error = arg.rfind("--", 0) == 0 ? arg + " needs a value (or is not an option: see --help)"
                                            : "unknown argument " + engine::Quoted(arg);
            return false;
        }
        // This step takes the value and the loop's own step moves to the next option. When an
        // option is repeated, the later value wins.
        const std::string& value = args[++i];
        // Returns false itself, so a branch can fill in error and leave in one statement.
        auto bad = [&](const std::string& what) {
            error = arg + " " + engine::Quoted(value) + ": " + what;
            return false;
        };
        // Parsed numbers land here first; a setting is written after its range check has passed,
        // and those ranges fit the types they are cast to.
        long long n = 0;
        double x = 0;
        if (arg == "--host") {
            if (value.empty()) return bad("is empty");
            s.host = value;
        } else if (arg == "--port") {
            if (!Whole(value, 0, 65535, n)) return bad("is not a port (0 to 65535)");
            s.port = static_cast<int>(n);
        } else if (arg == "--data") {
            if (value.empty()) return bad("is empty");
            s.dataDir = value;
        } else if (arg == "--database") {
            // Just the scheme is checked at this point; the rest of the address is stored as
            // given.
            if (value.rfind("postgresql://", 0) != 0 && value.rfind("postgres://", 0) != 0)
                return bad("is not a postgresql:// address");
            s.database = value;
        } else if (arg == "--db-connections") {
            if (!Whole(value, 1, 1000, n)) return bad("is not a number of connections (1 to 1000)");
            s.databaseConnections = static_cast<int>(n);
        } else if (arg == "--runner") {
            if (value.empty()) return bad("is empty");
            s.runner = value;
        } else if (arg == "--web") {
            if (value.empty()) return bad("is empty");
            s.webDir = value;
        } else if (arg == "--workers") {
            if (!Whole(value, 1, 256, n)) return bad("is not a number of threads (1 to 256)");
            s.workers = static_cast<int>(n);
        } else if (arg == "--http-threads") {
            if (!Whole(value, 1, 1024, n)) return bad("is not a number of threads (1 to 1024)");
            s.httpThreads = static_cast<int>(n);
        } else if (arg == "--queue") {
            if (!Whole(value, 1, 100000, n)) return bad("is not a queue length (1 to 100000)");
            s.queueLimit = static_cast<int>(n);
        } else if (arg == "--body-limit") {
            if (!Whole(value, 1024, 16 * 1024 * 1024, n)) return bad("is not a size in bytes (1024 to 16777216)");
            s.bodyLimit = static_cast<size_t>(n);
        } else if (arg == "--replay-seconds") {
            if (!Real(value, 0.1, 3600, x)) return bad("is not a time in seconds (0.1 to 3600)");
            s.replaySeconds = x;
        } else if (arg == "--frame-cap") {
            if (!Whole(value, 1, 10000000, n)) return bad("is not a number of frames (1 to 10000000)");
            s.frameCap = n;
        } else if (arg == "--rate") {
            if (!Real(value, 0.001, 100000, x)) return bad("is not a rate (0.001 to 100000 per second)");
            s.ratePerSecond = x;
        } else if (arg == "--burst") {
            if (!Real(value, 1, 100000, x)) return bad("is not a burst size (1 to 100000)");
            s.burst = x;
        } else {
            error = "unknown option " + engine::Quoted(arg) + " (see --help)";
            return false;
        }
    }
    // Zero can only be the default, since --workers starts at 1. hardware_concurrency may return 0
    // when the count is unknown, hence the floor of one.
    if (s.workers == 0) s.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A request waiting for its replay holds its thread, so the replay queue, not the HTTP
    // library's own unbounded one, is where a flood stops.
    if (s.httpThreads == 0) s.httpThreads = std::min(1024, s.workers + s.queueLimit + 8);
    return true;
}

}  // namespace server
