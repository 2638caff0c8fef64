/*
 * Decides whether an address may be opened and hands accepted ones to xdg-open.
 * OpenAddressWithDesktop runs IsOpenableAddress first, so a refused address is logged and starts
 * no process.
 */
#include "platform/backend/sdl/OpenAddress.h"

#include <cctype>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace engine {

bool IsOpenableAddress(const std::string& address, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    std::string lower;
    for (char c : address) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t rest = 0;
    if (lower.rfind("https://", 0) == 0) rest = 8;
    else if (lower.rfind("http://", 0) == 0) rest = 7;
    else return refuse("only http and https addresses are opened");
    if (address.size() > 2048) return refuse("the address is too long");
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return refuse("the address holds spaces or control characters");
    const size_t hostEnd = address.find_first_of("/?#", rest);
    // The host part runs up to the first '/', '?' or '#', or to the end when there is none.
    const std::string host = address.substr(rest, hostEnd == std::string::npos ? std::string::npos : hostEnd - rest);
    if (host.empty() || host[0] == '@' || host[0] == ':' || host[0] == '.') return refuse("the address has no host");
    return true;
}

bool OpenAddressWithDesktop(const std::string& address) {
    std::string why;
    if (!IsOpenableAddress(address, &why)) {
        Log::Warning("Not opening \"" + address + "\": " + why);
        return false;
    }
    // Started through a short-lived middle process, so the opener is adopted by init and
    // leaves no zombie behind; the game does not wait for the browser.
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};
    const pid_t pid = fork();
    if (pid < 0) {
        Log::Error("Cannot start xdg-open for " + address);
        return false;
    }
    if (pid == 0) {
        if (fork() == 0) {
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
            }
            // No shell is involved: the address reaches xdg-open as a single argument, whatever
            // characters it contains.
            execvp("xdg-open", argv);
            // Reached only if exec failed. _exit skips the exit handlers and stream buffers copied
            // from the game.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    // Collects the middle process, which exits right after its own fork, so the wait is short.
    waitpid(pid, &status, 0);
    Log::Info("Opening " + address);
    return true;
}

}  // namespace engine
