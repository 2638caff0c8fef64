/*
 * Turns the command line into options, answers help and version requests itself, and otherwise
 * hands over to the headless or window runner, whose result becomes the exit status.
 */
#include <cstdio>
#include <string>

#include "app/HeadlessMain.h"
#include "app/Options.h"
#include "app/WindowMain.h"

#ifndef PS_WITH_SDL
// A build without SDL2 has no window front end (app/WindowMain.cpp is left out of it).
int RunWindow(const Options&) {
    std::fprintf(stderr, "penguin-shaft: this build has no window (SDL2 was not found); use --headless\n");
    return 1;
}
#endif

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        // Status 2 means a bad argument, as in RunWindow, where 1 is a failure of the machine.
        std::fprintf(stderr, "penguin-shaft: %s\n", error.c_str());
        return 2;
    }
    // Tested before version, so giving both prints only the usage.
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("penguin-shaft %s\n", PS_VERSION);
        return 0;
    }
    return options.headless ? RunHeadless(options) : RunWindow(options);
}
