#pragma once
#include <string>

namespace engine {

// A folder that outlives the page: emscripten's IDBFS keeps it in the browser's IndexedDB. The
// folder is read back from IndexedDB before the game opens anything in it, and carried out to
// IndexedDB after each write (IDBFS holds files in memory until then). Carrying out runs in the
// background; a write asked for while one runs is folded into one more after it.
class WebStorage {
public:
    enum class State { Loading, Ready, Unavailable };

    WebStorage() = default;
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    // Mounts IDBFS at folder (created if missing) and starts reading it from IndexedDB. When the
    // browser's storage cannot be had (private modes, storage switched off) the folder still
    // works for this page's life, and one console message says so: state() is Unavailable.
    void Mount(const std::string& folder);
    State state() const;
    // Carries the folder's contents out to IndexedDB; a no-op until the folder was read back.
    void Persist();
};

}  // namespace engine
