/*
 * Keeps a folder in the browser's storage by driving IDBFS from small JavaScript functions. Mount
 * starts an asynchronous read whose callback sets the state, so the caller has to poll state()
 * until it leaves Loading. Persist then writes changes back, one run at a time.
 */
#include "platform/backend/web/WebStorage.h"

#include <emscripten.h>

namespace engine {

namespace {

// The folder's state lives on the page's Module, where IDBFS's callbacks can reach it.
// clang-format off
EM_JS(void, ps_storage_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    var s = Module.psStorage = {state: 0, busy: false, again: false, saves: 0, path: path};
    try { FS.mkdirTree(path); } catch (e) {}
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.error("storage: the browser's storage cannot be used (" + e + "); progress lasts until the page closes");
        s.state = 2;
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) {
            console.error("storage: the browser's storage cannot be read (" + err + "); progress lasts until the page closes");
            s.state = 2;
        } else {
            s.state = 1;
        }
    });
});

EM_JS(int, ps_storage_state, (), { return Module.psStorage ? Module.psStorage.state : 0; });

// Nothing is written before the first read succeeds: syncing out makes IndexedDB match the folder,
// so a folder still empty would wipe the stored files.
EM_JS(void, ps_storage_persist, (), {
    var s = Module.psStorage;
    if (!s || s.state !== 1) return;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    var run = function() {
        FS.syncfs(false, function(err) {
            if (err) console.error("storage: the change is not saved in the browser yet (" + err + ")");
            else s.saves++;
            // busy stays set through the repeat run, so three calls during one run lead to just
            // one more.
            if (s.again) { s.again = false; run(); } else { s.busy = false; }
        });
    };
    run();
});
// clang-format on

}  // namespace

void WebStorage::Mount(const std::string& folder) { ps_storage_mount(folder.c_str()); }

WebStorage::State WebStorage::state() const {
    switch (ps_storage_state()) {
    case 1: return State::Ready;
    case 2: return State::Unavailable;
    default: return State::Loading;
    }
}

void WebStorage::Persist() { ps_storage_persist(); }

}  // namespace engine
