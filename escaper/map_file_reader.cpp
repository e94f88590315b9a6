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
    const auto separators = static_cast<size_t>(std::count(text.begin(), text.end(), ENTRY_SEPARATOR));
    return std::min(separators + 1, MAX_RESERVED_ENTRIES);
}

// The texts with the key separator after each, the first parts of keys.
std::vector<std::string> WithKeySeparator(const std::vector<std::string>& texts) {
    std::vector<std::string> joined;
    joined.reserve(texts.size());
    for (const std::string& text : texts) joined.push_back(text + KEY_SEPARATOR);
    return joined;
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

// The board indices of a path ("<index>,<index>,...", empty parts passed over) into
// `indices`, which it sizes as needed: how many there are, or nothing when a part is no
// board index or there is none.
std::optional<size_t> ReadPathIndices(const char* cursor, const char* end, int32_t count,
                                      std::vector<int32_t>& indices) {
    // Each index takes a digit, and all but the last a ",".
    const size_t most = static_cast<size_t>(end - cursor) / 2 + 1;
    if (indices.size() < most) indices.resize(most);
    int32_t* const first = indices.data();
    int32_t* out = first;
    while (cursor != end) {
        if (*cursor == PATH_SEPARATOR) {
            ++cursor;
            continue;
        }
        const auto index = ScanIndex(cursor, end, count);
        if (!index) return std::nullopt;
        *out++ = *index;
        if (cursor != end && !Take(cursor, end, PATH_SEPARATOR)) return std::nullopt;
    }
    if (out == first) return std::nullopt;
    return static_cast<size_t>(out - first);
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
    const std::vector<std::string> chaserParts = WithKeySeparator(board.PositionTexts());
    TextKeyMapFiller<Vec3> filler(map);
    // An entry is read where it starts; none of its parts can hold a blank, so a readable
    // entry ends at the next blank and the cursor only has to look for it after a bad one.
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    while (true) {
        const auto chaser = ScanIndex(cursor, end, count);
        const auto escaper = chaser && Take(cursor, end, KEY_SEPARATOR) ? ScanIndex(cursor, end, count) : std::nullopt;
        const auto move = escaper && Take(cursor, end, VALUE_SEPARATOR) ? ScanIndex(cursor, end, MOVE_COUNT) : std::nullopt;
        if (move && (cursor == end || *cursor == ENTRY_SEPARATOR)) {
            filler.InsertOrAssign(chaserParts[static_cast<size_t>(*chaser)], board.PositionText(*escaper),
                                  moves.Vector(*move));
            ++result.readEntries;
        } else {
            ++result.skippedEntries;
            const void* found = std::memchr(cursor, ENTRY_SEPARATOR, static_cast<size_t>(end - cursor));
            cursor = found != nullptr ? static_cast<const char*>(found) : end;
        }
        if (cursor == end) break;
        ++cursor;
    }
    filler.Flush();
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
    std::vector<int32_t> indices;
    const std::vector<std::string> firstParts = WithKeySeparator(board.IndexTexts());
    PathMapFiller filler(map);
    // The map's numbers of the board positions, as they are first met.
    constexpr int32_t UNNUMBERED = -1;
    std::vector<int32_t> numberOfIndex(static_cast<size_t>(count), UNNUMBERED);
    ForEachEntry(text, [&](std::string_view entry) {
        const char* cursor = entry.data();
        const char* const end = entry.data() + entry.size();
        const auto first = ScanIndex(cursor, end, count);
        const auto second = first && Take(cursor, end, KEY_SEPARATOR) ? ScanIndex(cursor, end, count) : std::nullopt;
        const auto length = second && Take(cursor, end, VALUE_SEPARATOR) ? ReadPathIndices(cursor, end, count, indices)
                                                                          : std::nullopt;
        if (!length) {
            ++result.skippedEntries;
            return;
        }
        // The key is stored in its plain form, which is the text read for any file the writer
        // made; a hand-edited "007:23" still finds its path under "7:23".
        PathMap::PositionNumber* const numbers =
            filler.InsertOrAssign(firstParts[static_cast<size_t>(*first)], board.IndexText(*second), *length);
        for (size_t i = 0; i < *length; ++i) {
            int32_t& number = numberOfIndex[static_cast<size_t>(indices[i])];
            if (number == UNNUMBERED) number = filler.NumberOf(board.Position(indices[i]));
            numbers[i] = static_cast<PathMap::PositionNumber>(number);
        }
        ++result.readEntries;
    });
    filler.Flush();
    LogSkipped(result.skippedEntries, "Path map", resourceName);
    return result;
}

}  // namespace cornered
