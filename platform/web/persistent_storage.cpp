/*
 * Carries the ready callback across an asynchronous load: MountPersistentStorage parks it in a
 * static slot, the script mounts the folder and reads IndexedDB, and the exported C function at
 * the end takes it out and runs it. Saves go the other way through QueueSync, whose two flags live
 * on Module so that they last from call to call.
 */
#include "platform/web/persistent_storage.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace cornered {
namespace {

std::function<void()>& ReadyCallback() {
    static std::function<void()> ready;
    return ready;
}

// clang-format off
EM_JS(void, MountAndLoad, (const char* root), {
    const folder = UTF8ToString(root);
    try {
        // Either call throws on failure; the catch lets the load below go on, so the callback
        // still comes.
        FS.mkdir(folder);
        FS.mount(IDBFS, {}, folder);
    } catch (error) {
        console.warn('The data folder could not be mounted:', error);
    }
    if (typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(function() {});
    }
    FS.syncfs(true, function(error) {
        if (error) console.warn('Saved progress could not be read from IndexedDB:', error);
        _cornered_persistent_storage_loaded();
    });
});

EM_JS(void, QueueSync, (), {
    const state = Module.corneredStorageSync || (Module.corneredStorageSync = {running: false, again: false});
    function write() {
        state.running = true;
        FS.syncfs(false, function(error) {
            state.running = false;
            if (error) console.warn('Progress could not be saved to IndexedDB:', error);
            // Three requests during one write set the flag once and cost one more write. It is
            // cleared first so that requests during that write count anew.
            if (state.again) {
                state.again = false;
                write();
            }
        });
    }
    if (state.running) state.again = true;
    else write();
});
// clang-format on

}  // namespace

void MountPersistentStorage(std::function<void()> ready) {
    ReadyCallback() = std::move(ready);
    MountAndLoad(PERSISTENT_ROOT);
}

void SyncPersistentStorage() { QueueSync(); }

}  // namespace cornered

extern "C" EMSCRIPTEN_KEEPALIVE void cornered_persistent_storage_loaded() {
    std::function<void()> ready = std::move(cornered::ReadyCallback());
    if (ready) ready();
}
