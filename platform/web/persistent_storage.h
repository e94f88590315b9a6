// The data folder in the browser: IndexedDB behind an IDBFS folder at PERSISTENT_ROOT. The
// files are read from IndexedDB once, before the game starts, and written back on request.
// IndexedDB writes are asynchronous, and a reload or a closed tab can cut one off; a small
// file that must not be lost once the screen has shown it is also written through, at once,
// to the page's local storage, whose copy replaces IndexedDB's at the next start.
#pragma once

#include <filesystem>
#include <functional>

namespace cornered {

inline constexpr const char* PERSISTENT_ROOT = "/idb";
// The game's data folder (settings, analytics log, installation id) and the cache of built
// assets, inside it.
inline constexpr const char* PERSISTENT_DATA_FOLDER = "/idb/data";
inline constexpr const char* PERSISTENT_CACHE_FOLDER = "/idb/cache";

// How long the read may take before the game starts without it. IndexedDB can hold a read
// back for good: WebKit keeps a page in its back-forward cache with its transactions frozen,
// and they block every other page of the site.
inline constexpr double PERSISTENT_READ_TIMEOUT_MS = 10'000;

// Mounts the folder, loads it from IndexedDB and the copies written through, and then calls
// `ready`. When IndexedDB fails or answers too late, the game plays with the copies written
// through alone, says so in the console, and writes nothing back to IndexedDB that visit: a
// write would replace the kept progress and maps with the folder that lacks them. Asks the
// browser once to keep the storage (navigator.storage.persist).
void MountPersistentStorage(std::function<void()> ready);

// Queues a write of the folder to IndexedDB: at most one runs at a time, and requests made
// meanwhile are served by one more write when it ends.
void SyncPersistentStorage();

// Copies the file (under PERSISTENT_ROOT, UTF-8 text) to local storage before it returns;
// a file that cannot be copied (no local storage, or it is full) loses its earlier copy, so
// that IndexedDB's newer one counts. Queue SyncPersistentStorage as well.
void WriteThrough(const std::filesystem::path& file);

}  // namespace cornered

// The page calls this with 1 when it goes into the browser's back-forward cache, and with 0
// when it comes back: meanwhile no transaction may stay open, so the running write is
// abandoned and writes wait; coming back writes what they would have.
extern "C" void cornered_hold_persistent_writes(int hold);
