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

// Module.corneredStorage: whether writes may run (only after a complete read), the write
// queue, the hold while the page sits in the back-forward cache, and the open transactions
// of the folder's database.
// clang-format off
EM_JS(void, MountAndLoad, (const char* root, const char* prefix, double timeoutMs), {
    const folder = UTF8ToString(root);
    const keyPrefix = UTF8ToString(prefix);
    const storage = Module.corneredStorage = {
        writable: false, running: false, again: false, held: false, open: new Set(),
        write: function() {
            storage.running = true;
            let ended = false;
            FS.syncfs(false, function(error) {
                if (ended) return;
                ended = true;
                storage.running = false;
                if (error) console.warn('Progress could not be saved to IndexedDB:', error);
                if (storage.again && !storage.held) {
                    storage.again = false;
                    storage.write();
                }
            });
        }
    };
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
    let answered = false;
    const timer = setTimeout(function() {
        answered = true;
        console.warn('Saved progress could not be read from IndexedDB in ' + timeoutMs / 1000 +
                     ' s; the game plays with the copies kept in local storage and keeps nothing in IndexedDB this visit');
        restoreWrittenThrough();
        _cornered_persistent_storage_loaded();
    }, timeoutMs);
    FS.syncfs(true, function(error) {
        // A read that ends after the time-out fills the folder late, under a game that
        // started without it; the copies written through are put back over it, and it still
        // writes nothing back.
        if (answered) {
            restoreWrittenThrough();
            return;
        }
        answered = true;
        clearTimeout(timer);
        if (error) {
            console.warn('Saved progress could not be read from IndexedDB; the game keeps nothing there this visit:', error);
        } else {
            storage.writable = true;
            const database = IDBFS.dbs[folder];
            const transaction = database.transaction;
            database.transaction = function() {
                const opened = transaction.apply(database, arguments);
                storage.open.add(opened);
                const closed = function() { storage.open.delete(opened); };
                opened.addEventListener('complete', closed);
                opened.addEventListener('abort', closed);
                return opened;
            };
        }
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
    const storage = Module.corneredStorage;
    if (!storage.writable) return;
    if (storage.running || storage.held) storage.again = true;
    else storage.write();
});

EM_JS(void, HoldWrites, (int hold), {
    const storage = Module.corneredStorage;
    if (!storage || !storage.writable || storage.held === !!hold) return;
    storage.held = !!hold;
    if (hold) {
        // An abandoned write is made again in full: each write compares the whole folder.
        if (storage.running) storage.again = true;
        for (const transaction of storage.open) {
            try {
                transaction.abort();
            } catch (finished) {
                // It ended meanwhile; its event has not been dispatched yet.
            }
        }
        storage.open.clear();
    } else if (storage.again && !storage.running) {
        storage.again = false;
        storage.write();
    }
});
// clang-format on

}  // namespace

void MountPersistentStorage(std::function<void()> ready) {
    ReadyCallback() = std::move(ready);
    MountAndLoad(PERSISTENT_ROOT, WRITTEN_THROUGH_PREFIX, PERSISTENT_READ_TIMEOUT_MS);
}

void SyncPersistentStorage() { QueueSync(); }

void WriteThrough(const std::filesystem::path& file) { CopyToLocalStorage(file.c_str(), WRITTEN_THROUGH_PREFIX); }

}  // namespace cornered

extern "C" EMSCRIPTEN_KEEPALIVE void cornered_persistent_storage_loaded() {
    std::function<void()> ready = std::move(cornered::ReadyCallback());
    if (ready) ready();
}

extern "C" EMSCRIPTEN_KEEPALIVE void cornered_hold_persistent_writes(int hold) { cornered::HoldWrites(hold); }
