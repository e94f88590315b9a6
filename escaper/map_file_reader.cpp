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
    map.reserve(map.size() + ReservationFor(text));
    const int32_t count = board.Count();
    std::string key;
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
        key.clear();
        key.append(board.PositionText(*chaser)).append(1, KEY_SEPARATOR).append(board.PositionText(*escaper));
        map.insert_or_assign(key, moves.Vector(*move));
        ++result.readEntries;
    });
    LogSkipped(result.skippedEntries, "Best-move map", resourceName);
    return result;
}

MapFileReadResult ReadPathMapText(std::string_view text, std::string_view resourceName, PathMap& map) {
    MapFileReadResult result;
    text = WithoutFinalLineEnd(text);
    if (text.empty()) return result;
    const BoardIndexTable board(Constants::RESOLUTION_FACTOR);
    map.reserve(map.size() + ReservationFor(text));
    const int32_t count = board.Count();
    std::vector<Vec3> path;
    std::string key;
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
        // The key is stored in its plain form, which is the text read for any file the writer
        // made; a hand-edited "007:23" still finds its path under "7:23".
        key.clear();
        key.append(board.IndexText(*first)).append(1, KEY_SEPARATOR).append(board.IndexText(*second));
        map.insert_or_assign(key, std::vector<Vec3>(path.begin(), path.end()));
        ++result.readEntries;
    });
    LogSkipped(result.skippedEntries, "Path map", resourceName);
    return result;
}

}  // namespace cornered
