#include "platform/web/persistent_storage.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace cornered {
namespace {

// Local storage keys of the files written through: this, then the file's path.
constexpr const char* WRITTEN_THROUGH_PREFIX = "cornered-file:";

std::function<void()>& ReadyCallback() {
    static std::function<void()> ready;
    return ready;
}

// clang-format off
EM_JS(void, MountAndLoad, (const char* root, const char* prefix), {
    const folder = UTF8ToString(root);
    const keyPrefix = UTF8ToString(prefix);
    // The copies written through are never older than IndexedDB's: they replace them.
    function restoreWrittenThrough() {
        try {
            for (let i = 0; i < localStorage.length; ++i) {
                const key = localStorage.key(i);
                if (!key.startsWith(keyPrefix)) continue;
                const path = key.slice(keyPrefix.length);
                if (!path.startsWith(folder + '/') || path.split('/').includes('..')) continue;
                FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
                FS.writeFile(path, localStorage.getItem(key));
            }
        } catch (error) {
            console.warn('Saved progress could not be read from local storage:', error);
        }
    }
    try {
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
        restoreWrittenThrough();
        _cornered_persistent_storage_loaded();
    });
});

EM_JS(void, CopyToLocalStorage, (const char* file, const char* prefix), {
    const path = UTF8ToString(file);
    const key = UTF8ToString(prefix) + path;
    try {
        localStorage.setItem(key, FS.readFile(path, {encoding: 'utf8'}));
    } catch (error) {
        try {
            localStorage.removeItem(key);
        } catch (ignored) {
        }
    }
});

EM_JS(void, QueueSync, (), {
    const state = Module.corneredStorageSync || (Module.corneredStorageSync = {running: false, again: false});
    function write() {
        state.running = true;
        FS.syncfs(false, function(error) {
            state.running = false;
            if (error) console.warn('Progress could not be saved to IndexedDB:', error);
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
    MountAndLoad(PERSISTENT_ROOT, WRITTEN_THROUGH_PREFIX);
}

void SyncPersistentStorage() { QueueSync(); }

void WriteThrough(const std::filesystem::path& file) { CopyToLocalStorage(file.c_str(), WRITTEN_THROUGH_PREFIX); }

}  // namespace cornered

extern "C" EMSCRIPTEN_KEEPALIVE void cornered_persistent_storage_loaded() {
    std::function<void()> ready = std::move(cornered::ReadyCallback());
    if (ready) ready();
}
