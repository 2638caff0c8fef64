#include "platform/device/DataFolder.h"

#include <cstdlib>

namespace engine {

std::string DefaultDataFolder() {
    // An XDG path must be absolute; a relative one is ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/penguin-shaft";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/penguin-shaft";
    return "penguin-shaft-data";
}

}  // namespace engine
