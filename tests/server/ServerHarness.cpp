/*
 * Runs the programs the server tests need as child processes: the script for the PostgreSQL
 * cluster, the game binary and the server. A global test environment starts the cluster before the
 * first test and leaves its address and password, or why there is none, in one shared struct that
 * the later calls read. RunProgram waits for a child and collects its output, and the calls that
 * play or record a run build on it. A server process stays up instead: its port is read from its
 * first line of output, and it must be stopped or killed before it is started again.
 */
#include "ServerHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "platform/backend/headless/RunnerReport.h"

extern char** environ;

namespace servertest {

namespace {

// SetUp fills this, and one of three outcomes results: ready, a skipReason when PostgreSQL is not
// installed, or a failure. With SQLite it stays as it is here.
struct Cluster {
    std::string dir, address, password;
    bool ready = false;
    std::string skipReason;
    std::string failure;
};

// Appends what fd gives until its end, then closes it.
void ReadToEnd(int fd, std::string& out) {
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(fd);
}

Cluster& TheCluster() {
    static Cluster c;
    return c;
}

std::string TempDir(const char* stem) {
    // mkdtemp overwrites the six X's in place, so it needs a writable string: "ps-server-pg" may
    // become /tmp/ps-server-pg-a1B2c3. The result is empty if no folder could be made.
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The cluster is started once per test program and stopped when it ends.
class PostgresEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!UsingPostgres()) return;
        Cluster& c = TheCluster();
        const std::string parent = TempDir("ps-server-pg");
        // The cluster's own user (as root: postgres) must reach the folder inside.
        std::filesystem::permissions(parent, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_exec);
        // This is set before the script runs, so TearDown also cleans up after a start that failed
        // or was skipped.
        c.dir = parent + "/cluster";
        std::string out;
        const int status = RunProgram({"/bin/bash", SourceDir() + "/tests/server/postgres.sh", "start", c.dir}, out);
        // Returning here leaves ready false and failure empty, which makes the tests skip. Other
        // statuses go on to the checks below, where a non-zero one makes them fail.
        if (status == 77) {
            c.skipReason = "PostgreSQL is not installed (Debian package postgresql): the PostgreSQL suite is skipped";
            return;
        }
        // The script answers with two lines: the address, then the path of a file whose first line
        // is the password. A missing line leaves its string empty, so ready stays false.
        std::istringstream lines(out);
        std::string passwordFile;
        std::getline(lines, c.address);
        std::getline(lines, passwordFile);
        std::ifstream in(passwordFile);
        std::getline(in, c.password);
        c.ready = status == 0 && !c.address.empty() && !c.password.empty();
        if (!c.ready) c.failure = "the PostgreSQL cluster did not start (tests/server/postgres.sh start)";
    }
    void TearDown() override {
        if (!UsingPostgres() || TheCluster().dir.empty()) return;
        std::string out;
        RunProgram({"/bin/bash", SourceDir() + "/tests/server/postgres.sh", "stop", TheCluster().dir}, out);
        // With an error code, remove_all reports a failed removal there and does not throw out of
        // TearDown. What goes is the parent folder made by TempDir, with the cluster inside it.
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(TheCluster().dir).parent_path(), ec);
    }
};
// This runs while globals are initialised, before the tests start. GoogleTest takes ownership of
// the environment and deletes it.
const auto* kEnvironment = ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

std::string FreshDatabase() {
    static std::mutex mutex;
    static int counter = 0;
    std::lock_guard lock(mutex);
    // The process id keeps test programs apart and the locked counter keeps calls apart: process
    // 4242 makes runs_4242_1, then runs_4242_2.
    const std::string name = "runs_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    setenv("PGPASSWORD", TheCluster().password.c_str(), 1);
    pqxx::connection c(TheCluster().address);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, so a plain pqxx::work would
    // fail here.
    pqxx::nontransaction w(c);
    w.exec("CREATE DATABASE " + c.quote_name(name));
    std::string address = TheCluster().address;
    // Only the part after the last slash changes: an address ending in /postgres comes back ending
    // in /runs_4242_1.
    return address.substr(0, address.rfind('/') + 1) + name;
}

}  // namespace

std::string BuildDir() { return PS_BINARY_DIR; }
std::string SourceDir() { return PS_SOURCE_DIR; }
bool UsingPostgres() {
    const char* backend = std::getenv("PS_SERVER_BACKEND");
    return backend && std::string(backend) == "postgres";
}

std::string SkipReason() { return UsingPostgres() && !TheCluster().ready ? TheCluster().skipReason : std::string(); }
std::string SetUpFailure() { return UsingPostgres() ? TheCluster().failure : std::string(); }

// The first argument must be a path, since posix_spawn does not search PATH. Output is appended to
// out, and -1 stands for a failed pipe, a failed start or an end by signal.
int RunProgram(const std::vector<std::string>& args, std::string& out) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end open, the read below would not see the end of the
    // output.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return -1;
    }
    // Reading comes before waiting: a child that fills the pipe blocks until someone reads, and
    // waitpid would then wait for it forever.
    ReadToEnd(pipeFds[0], out);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Played Play(unsigned long long seed, const std::vector<std::string>& prefs, const std::string& body, int lastFrame) {
    const std::string dir = TempDir("ps-server-play");
    const std::string script = dir + "/script.txt";
    {
        std::ofstream out(script);
        out << body << "every 5 dump\nat " << lastFrame << " dump\nat " << lastFrame << " quit\n";
    }
    std::vector<std::string> args = {BuildDir() + "/penguin-shaft", "--headless", "--seed", std::to_string(seed),
                                     "--start-scene", "5"};
    for (const std::string& p : prefs) args.insert(args.end(), {"--pref", p});
    args.insert(args.end(), {"--script", script});
    std::string out;
    const int status = RunProgram(args, out);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, 0) << "the game did not play the script";
    Played played;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // A line that is not JSON throws here, so the game's standard output must hold dumps
        // alone. Each dump overwrites the last, which leaves the state at lastFrame.
        const auto j = nlohmann::json::parse(line);
        played.state = j["state"];
        played.score = j["score"];
        played.level = j["level"];
        played.fish = static_cast<int>(j["currency"].get<double>());
        // Dumps come every 5 frames, so a death on frame 252 is first seen at 255.
        if (played.state == "gameOver" && played.firstGameOver == 0) played.firstGameOver = j["frame"];
    }
    engine::RunnerGameFacts facts;
    facts.score = played.score;
    facts.currency = played.fish;
    facts.level = played.level;
    played.result = ResultOf(facts);
    return played;
}

std::string Claim(const RunResult& result) { return ResultLine(result) + "\n"; }

std::string GameRecord(unsigned long long seed, int dieAfter, int lastFrame) {
    const std::string dir = TempDir("ps-server-record");
    const std::string script = dir + "/script.txt", record = dir + "/run.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game reads it.
    std::ofstream(script) << "at " << lastFrame << " quit\n";
    std::string out;
    const int status = RunProgram({BuildDir() + "/penguin-shaft", "--headless", "--seed", std::to_string(seed),
                                   "--start-scene", "5", "--pref", "FirstGame=int:1", "--pref", "FirstPenguin=int:1",
                                   "--autoplay", "--autoplay-die-after", std::to_string(dieAfter), "--script", script,
                                   "--record", record},
                                  out);
    EXPECT_EQ(status, 0) << "the game did not record the run";
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove_all(dir);
    return text.str();
}

std::string Record(unsigned long long seed, const std::vector<std::string>& prefs, const std::string& body,
                   int lastFrame, const std::optional<Played>& claim, const std::string& extraHeader) {
    std::string command = "penguin-shaft --headless --seed " + std::to_string(seed) + " --start-scene 5";
    for (const std::string& p : prefs) command += " --pref " + p;
    command += extraHeader + " --script run.txt";
    std::string text = "# A run of Penguin Shaft recorded in the window. To replay it:\n#   " + command + "\n" + body;
    text += "at " + std::to_string(lastFrame) + " dump\nat " + std::to_string(lastFrame) + " quit\n";
    // The claim goes after the quit and is copied as given, so a test can attach numbers that its
    // input does not reach.
    if (claim) text += Claim(claim->result);
    return text;
}

// A server made with reuse shares the other's storage and does not delete it, so the other must
// outlive it. A failed start does not throw: check running().
ServerProcess::ServerProcess(std::vector<std::string> extra, const ServerProcess* reuse) : extra_(std::move(extra)) {
    if (reuse) {
        dataDir_ = reuse->dataDir_;
        database_ = reuse->database_;
        ownsData_ = false;
    } else {
        dataDir_ = TempDir("ps-server-data");
        if (UsingPostgres() && TheCluster().ready) database_ = FreshDatabase();
    }
    Start();
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) Stop();
    if (ownsData_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

bool ServerProcess::Start() {
    std::vector<std::string> args = {BuildDir() + "/penguin-shaft-server", "--host", "127.0.0.1", "--port", "0"};
    // Tests send many runs from one address; those about the token bucket set their own.
    args.insert(args.end(), {"--burst", "10000"});
    args.insert(args.end(), {"--data", dataDir_});
    if (!database_.empty()) args.insert(args.end(), {"--database", database_});
    // A test's own --burst has to override the one above, so the extra arguments come last.
    args.insert(args.end(), extra_.begin(), extra_.end());
    if (UsingPostgres()) setenv("PGPASSWORD", TheCluster().password.c_str(), 1);
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        pid_ = -1;
        close(outPipe[0]);
        close(errPipe[0]);
        return false;
    }
    // The first line says where it listens; a refusal to start comes on standard error.
    std::string line;
    char c;
    while (read(outPipe[0], &c, 1) == 1 && c != '\n') line += c;
    close(outPipe[0]);
    port_ = 0;
    const size_t at = line.find("127.0.0.1:");
    if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 10);
    if (port_ == 0) {
        startError_.clear();
        ReadToEnd(errPipe[0], startError_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return false;
    }
    // The server's log goes on to a thread that drains it, so a full pipe never stalls it.
    std::thread([fd = errPipe[0]] {
        char buffer[4096];
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
        close(fd);
    }).detach();
    return true;
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

void ServerProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

// The port can change with each Start, so a client made before a restart must be replaced.
httplib::Client ServerProcess::Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(60, 0);
    client.set_connection_timeout(5, 0);
    return client;
}

httplib::Result PostRun(httplib::Client& client, const std::string& name, const std::string& board,
                        const std::string& record) {
    // dump throws on text that is not valid UTF-8, so a test that sends such bytes has to write
    // its body by hand.
    const nlohmann::json body = {{"name", name}, {"board", board}, {"record", record}};
    return client.Post("/runs", body.dump(), "application/json");
}

}  // namespace servertest
