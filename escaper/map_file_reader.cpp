// Reading the best-move and path map files into the maps.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "escaper/map_file_board.h"
#include "escaper/map_file_format.h"
#include "platform/log.h"

namespace cornered {
namespace {

using namespace map_file;

std::string_view WithoutFinalLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

size_t ReservationFor(std::string_view text) {
    const size_t separators = static_cast<size_t>(std::count(text.begin(), text.end(), ENTRY_SEPARATOR));
    return std::min(separators + 1, MAX_RESERVED_ENTRIES);
}

// Calls `readEntry` for every blank-separated entry, empty ones included.
template <typename ReadEntry>
void ForEachEntry(std::string_view text, ReadEntry&& readEntry) {
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    while (true) {
        const void* found = std::memchr(cursor, ENTRY_SEPARATOR, static_cast<size_t>(end - cursor));
        const char* const entryEnd = found != nullptr ? static_cast<const char*>(found) : end;
        readEntry(std::string_view(cursor, static_cast<size_t>(entryEnd - cursor)));
        if (entryEnd == end) return;
        cursor = entryEnd + 1;
    }
}

// Inserts the entries into the map grouped by the region of the table their key falls in,
// rather than in file order. Consecutive insertions then touch a few kilobytes of buckets and
// freshly allocated nodes instead of jumping across a table of many megabytes, which makes
// reading a large map file several times faster. The entries are moved into that order first
// so that they too are read one after the other; the grouping is stable, so entries of one
// key keep their file order and the last one wins.
template <typename Map, typename Entry, typename MakeKey, typename Insert>
void InsertInBucketOrder(Map& map, std::vector<Entry>& entries, const MakeKey& makeKey, const Insert& insert) {
    if (entries.empty()) return;
    // Enough buckets for every entry, so that no insertion rehashes and bucket numbers hold.
    map.reserve(map.size() + entries.size());
    const uint64_t bucketCount = map.bucket_count();
    constexpr uint64_t MAX_GROUPS = 1024;  // few enough for the counts to stay in the nearest cache
    const uint64_t groupCount = std::min(MAX_GROUPS, bucketCount);
    std::vector<uint32_t> groupOf(entries.size());
    std::vector<uint32_t> firstOfGroup(groupCount + 1, 0);
    std::string key;
    for (size_t i = 0; i < entries.size(); ++i) {
        makeKey(entries[i], key);
        groupOf[i] = static_cast<uint32_t>(map.bucket(key) * groupCount / bucketCount);
        ++firstOfGroup[groupOf[i] + 1];
    }
    for (size_t group = 0; group < groupCount; ++group) firstOfGroup[group + 1] += firstOfGroup[group];
    std::vector<Entry> grouped(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) grouped[firstOfGroup[groupOf[i]]++] = std::move(entries[i]);
    for (Entry& entry : grouped) {
        makeKey(entry, key);
        insert(entry, key);
    }
}

void LogSkipped(size_t skipped, std::string_view what, std::string_view resourceName) {
    if (skipped == 0) return;
    Log(std::string(what) + " " + std::string(resourceName) + ": skipped " + std::to_string(skipped) +
        (skipped == 1 ? " entry" : " entries") + " that could not be read");
}

}  // namespace

MapFileReadResult ReadBestMoveMapText(std::string_view text, std::string_view resourceName,
                                      int32_t resolutionFactor, BestMoveMap& map) {
    MapFileReadResult result;
    text = WithoutFinalLineEnd(text);
    if (text.empty()) return result;
    const BoardIndexTable board(resolutionFactor);
    const MoveTable moves;
    struct Entry {
        int32_t chaser = 0;
        int32_t escaper = 0;
        int32_t move = 0;
    };
    std::vector<Entry> entries;
    entries.reserve(ReservationFor(text));
    const int32_t count = board.Count();
    ForEachEntry(text, [&](std::string_view entry) {
        const char* cursor = entry.data();
        const char* const end = entry.data() + entry.size();
        const auto chaser = ScanIndex(cursor, end, count);
        const auto escaper = chaser && Take(cursor, end, KEY_SEPARATOR) ? ScanIndex(cursor, end, count) : std::nullopt;
        const auto move = escaper && Take(cursor, end, VALUE_SEPARATOR) ? ScanIndex(cursor, end, MOVE_COUNT) : std::nullopt;
        if (!move || cursor != end) {
            ++result.skippedEntries;
            return;
        }
        entries.push_back({*chaser, *escaper, *move});
    });
    const auto makeKey = [&](const Entry& entry, std::string& key) {
        const std::string& chaserText = board.PositionText(entry.chaser);
        const std::string& escaperText = board.PositionText(entry.escaper);
        key.clear();
        key.reserve(chaserText.size() + 1 + escaperText.size());
        key.append(chaserText).append(1, KEY_SEPARATOR).append(escaperText);
    };
    result.readEntries = entries.size();
    InsertInBucketOrder(map, entries, makeKey, [&](const Entry& entry, const std::string& key) {
        map.insert_or_assign(key, moves.Vector(entry.move));
    });
    LogSkipped(result.skippedEntries, "Best-move map", resourceName);
    return result;
}

MapFileReadResult ReadPathMapText(std::string_view text, std::string_view resourceName, PathMap& map) {
    MapFileReadResult result;
    text = WithoutFinalLineEnd(text);
    if (text.empty()) return result;
    const BoardIndexTable board(Constants::RESOLUTION_FACTOR);
    struct Entry {
        int32_t first = 0;
        int32_t second = 0;
        std::vector<Vec3> path;
    };
    std::vector<Entry> entries;
    entries.reserve(ReservationFor(text));
    const int32_t count = board.Count();
    std::vector<Vec3> path;
    ForEachEntry(text, [&](std::string_view entry) {
        const char* cursor = entry.data();
        const char* const end = entry.data() + entry.size();
        const auto first = ScanIndex(cursor, end, count);
        const auto second = first && Take(cursor, end, KEY_SEPARATOR) ? ScanIndex(cursor, end, count) : std::nullopt;
        bool readable = second && Take(cursor, end, VALUE_SEPARATOR);
        path.clear();
        while (readable && cursor != end) {
            if (Take(cursor, end, PATH_SEPARATOR)) continue;  // an empty part
            const auto index = ScanIndex(cursor, end, count);
            readable = index && (cursor == end || Take(cursor, end, PATH_SEPARATOR));
            if (readable) path.push_back(board.Position(*index));
        }
        if (!readable || path.empty()) {
            ++result.skippedEntries;
            return;
        }
        entries.push_back({*first, *second, std::vector<Vec3>(path.begin(), path.end())});
    });
    // The key is stored in its plain form, which is the text read for any file the writer
    // made; a hand-edited "007:23" still finds its path under "7:23".
    const auto makeKey = [&](const Entry& entry, std::string& key) {
        key.clear();
        key.append(board.IndexText(entry.first)).append(1, KEY_SEPARATOR).append(board.IndexText(entry.second));
    };
    result.readEntries = entries.size();
    InsertInBucketOrder(map, entries, makeKey,
                        [&](Entry& entry, const std::string& key) { map.insert_or_assign(key, std::move(entry.path)); });
    LogSkipped(result.skippedEntries, "Path map", resourceName);
    return result;
}

}  // namespace cornered
