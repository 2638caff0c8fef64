/*
 * Turns a ReplayPlan into one run of the game binary and reads the result from what it prints.
 * Replay writes the plan's script to a scratch file, starts the child with its output on a pipe,
 * reads until end of file or the deadline, reaps the child and parses its last line. The outcome
 * starts as Failed, so an early return needs to set only the detail. Calls share no state in this
 * code; each has its own script file, pipe and child.
 */
#include "server/Replayer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/RunRecord.h"
#include "game/core/DailyRun.h"
#include "platform/backend/headless/RunnerReport.h"

namespace server {

namespace {

// State lines of one replay: a dump per run, so a few kilobytes; anything past this is not ours.
constexpr size_t kOutputLimit = 4 * 1024 * 1024;

// Closes its descriptor on each way out of Replay; -1 means there is nothing to close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    // A write may take only part of the text, so the loop goes on from done; an interrupted call
    // is tried again.
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

ReplayOutcome Replay(const ReplayPlan& plan, const ReplaySettings& settings) {
    ReplayOutcome outcome;
    std::string path = settings.scratchDir + "/replay-XXXXXX";
    Fd script;
    // mkstemp replaces the X's in path itself, so path names the real file from here on and is
    // what the child is given.
    script.fd = mkstemp(path.data());
    if (script.fd < 0) {
        outcome.detail = "cannot write a script file in " + settings.scratchDir + ": " + std::strerror(errno);
        return outcome;
    }
    // Removes the script on each return below. It is set up only once the file exists, and keeps
    // its own copy of the path.
    struct Unlink {
        std::string path;
        ~Unlink() { unlink(path.c_str()); }
    } unlinkScript{path};
    if (!WriteAll(script.fd, plan.script)) {
        outcome.detail = "cannot write the script file " + path;
        return outcome;
    }

    std::vector<std::string> args = {settings.runner, "--headless", "--seed", std::to_string(plan.seed),
                                     "--start-scene", std::to_string(plan.startScene)};
    for (const auto& [key, value] : plan.prefs) {
        args.push_back("--pref");
        // A key "k" with the value 3 becomes the two arguments "--pref" and "k=int:3".
        args.push_back(key + "=int:" + std::to_string(value));
    }
    if (plan.dailyDate) args.insert(args.end(), {"--daily", game::DateText(*plan.dailyDate)});
    if (plan.randomState) args.insert(args.end(), {"--random", RandomStateText(*plan.randomState)});
    args.insert(args.end(), {"--screen", std::to_string(plan.screenWidth) + "x" + std::to_string(plan.screenHeight)});
    args.insert(args.end(), {"--script", path, "--frames", std::to_string(plan.lastFrame)});
    // These pointers lead into the strings of args, so args must not change between here and the
    // spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    char locale[] = "LANG=C.UTF-8";
    char* envp[] = {locale, nullptr};

    int out[2];
    // Close-on-exec keeps the original pipe descriptors out of the child; the copy made on
    // descriptor 1 by the dup2 action does not carry the flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        outcome.detail = std::string("pipe: ") + std::strerror(errno);
        return outcome;
    }
    Fd readEnd{out[0]};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so a kill on expiry reaches anything it started.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    // An empty mask, so the child does not start with signals blocked that the calling thread
    // happens to block.
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    pid_t pid = -1;
    // No PATH search is made: runner is used as a path. The error comes back as the return value,
    // which is why strerror gets spawned and not errno.
    const int spawned = posix_spawn(&pid, settings.runner.c_str(), &actions, &attr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The parent must drop its write end, or the read below would not see end of file when the
    // child is done.
    close(out[1]);
    if (spawned != 0) {
        outcome.detail = "cannot start " + settings.runner + ": " + std::strerror(spawned);
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(settings.seconds);
    std::string text;
    bool timedOut = false;
    char buffer[16384];
    for (;;) {
        // Worked out afresh on each turn from a steady clock, so interrupted calls and small reads
        // don't extend the cap. Less than a millisecond left counts as none.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{readEnd.fd, POLLIN, 0};
        // Waits at most a second at a time: with 2500 ms left and a silent child, the waits are
        // about 1000, 1000 and 500 ms.
        const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = read(readEnd.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Past the limit, output is still read but dropped, so the child does not block on a full
        // pipe. The test comes before the append, so text can end up to one buffer over the limit.
        if (text.size() < kOutputLimit) text.append(buffer, static_cast<size_t>(n));
    }
    // A negative id signals the whole process group, whose id is the child's pid. The child has
    // not been reaped yet, so the id cannot have passed to another process.
    if (timedOut) kill(-pid, SIGKILL);
    int status = 0;
    // Reaps the child after a kill too; otherwise it would stay behind as a zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        outcome.kind = ReplayOutcome::Kind::TimedOut;
        outcome.detail = "killed after " + std::to_string(settings.seconds) + " s";
        return outcome;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome.detail = WIFEXITED(status) ? "the runner exited with " + std::to_string(WEXITSTATUS(status))
                                           : "the runner ended on signal " + std::to_string(WTERMSIG(status));
        return outcome;
    }
    // The last state line is the dump on the record's last frame.
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t start = text.rfind('\n');
    const std::string last = start == std::string::npos ? text : text.substr(start + 1);
    // Parsing without exceptions gives a discarded value for bad or empty text. That is not an
    // object, so the test below turns it down as well.
    const nlohmann::json line = nlohmann::json::parse(last, nullptr, false);
    if (!line.is_object() || !line.contains("state") || !line["state"].is_string() || !line.contains("score") ||
        !line["score"].is_number() || !line.contains("level") || !line["level"].is_number_integer() ||
        !line.contains("currency") || !line["currency"].is_number() || !line.contains("frame")) {
        outcome.detail = "the runner printed no state line";
        return outcome;
    }
    outcome.kind = ReplayOutcome::Kind::Finished;
    outcome.state = line["state"].get<std::string>();
    outcome.frame = line["frame"].get<long long>();
    // The game's own rule for the numbers a player sees.
    engine::RunnerGameFacts facts;
    facts.score = line["score"].get<double>();
    facts.currency = line["currency"].get<double>();
    facts.level = line["level"].get<int>();
    outcome.result = ResultOf(facts);
    return outcome;
}

}  // namespace server
