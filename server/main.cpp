#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/Server.h"
#include "server/Settings.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    server::Settings settings;
    bool help = false;
    std::string error;
    if (!server::ParseSettings(args, settings, help, error)) {
        std::fprintf(stderr, "penguin-shaft-server: %s\n", error.c_str());
        return 2;
    }
    if (help) {
        std::fputs(server::SettingsUsage().c_str(), stdout);
        return 0;
    }
    // SIGINT and SIGTERM end the server on a thread of its own; a replay's child never sees them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    signal(SIGPIPE, SIG_IGN);

    server::Server server(settings);
    if (!server.Start(error)) {
        std::fprintf(stderr, "penguin-shaft-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("penguin-shaft-server: listening on http://%s:%d/ (%d replay workers)\n", settings.host.c_str(),
                server.port(), settings.workers);
    std::fflush(stdout);
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stops, &sig);
        server.Stop();
    });
    server.Run();
    // Run returns on a stop; wake the waiter if it was something else that ended it.
    kill(getpid(), SIGTERM);
    stopper.join();
    return 0;
}
