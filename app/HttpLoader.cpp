#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "app/HttpClient.h"

// A program that links the module's code in (the client's tests) has the function itself.
extern "C" HttpClient* PsHttpOpen(const char* baseUrl) __attribute__((weak));

namespace {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self.parent_path();
}

}  // namespace

std::unique_ptr<HttpClient> OpenHttpClient(const ServerAddress& address, std::string& error) {
    static std::mutex mutex;
    static PsHttpOpenFunction open = nullptr;
    static std::string why;
    std::lock_guard lock(mutex);
    if (!open && why.empty()) {
        if (PsHttpOpen) {
            open = PsHttpOpen;
        } else {
            const std::filesystem::path module = ProgramFolder() / "penguin-shaft-http.so";
            // Kept loaded to the end: its code runs on the client's thread until then.
            if (void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                open = reinterpret_cast<PsHttpOpenFunction>(dlsym(handle, PS_HTTP_OPEN_SYMBOL));
                if (!open) why = module.string() + ": has no " PS_HTTP_OPEN_SYMBOL;
            } else {
                const char* reason = dlerror();
                why = module.string() + ": cannot be loaded (" + (reason ? reason : "no reason given") + ")";
            }
        }
    }
    if (!open) {
        error = why;
        return nullptr;
    }
    return std::unique_ptr<HttpClient>(open(address.Text().c_str()));
}
