// The data folder in the browser: IndexedDB behind an IDBFS folder at PERSISTENT_ROOT. The
// files are read from IndexedDB once, before the game starts, and written back on request.
#pragma once

#include <functional>

namespace cornered {

inline constexpr const char* PERSISTENT_ROOT = "/idb";
// The game's data folder (settings, analytics log, installation id) and the cache of built
// assets, inside it.
inline constexpr const char* PERSISTENT_DATA_FOLDER = "/idb/data";
inline constexpr const char* PERSISTENT_CACHE_FOLDER = "/idb/cache";

// Mounts the folder, loads it from IndexedDB and then calls `ready` (also when IndexedDB is
// unavailable: the game then plays with what it has, and says so in the console). Asks the
// browser once to keep the storage (navigator.storage.persist).
void MountPersistentStorage(std::function<void()> ready);

// Queues a write of the folder to IndexedDB: at most one runs at a time, and requests made
// meanwhile are served by one more write when it ends.
void SyncPersistentStorage();

}  // namespace cornered
