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
    size_t entries = 1;
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    while (entries < MAX_RESERVED_ENTRIES) {
        const void* found = std::memchr(cursor, ENTRY_SEPARATOR, static_cast<size_t>(end - cursor));
        if (found == nullptr) break;
        ++entries;
        cursor = static_cast<const char*>(found) + 1;
    }
    return entries;
}

// Best-move keys "<chaser position text>:<escaper position text>" from two board indices,
// assembled from fixed-size copies of the position texts.
class BestMoveKeys {
public:
    explicit BestMoveKeys(const BoardIndexTable& table) : board(table), cells(table.PositionTexts()) {}

    std::string_view Key(int32_t chaser, int32_t escaper) {
        if (!cells.AllFit()) {
            slowKey.assign(board.PositionText(chaser)).append(1, KEY_SEPARATOR).append(board.PositionText(escaper));
            return slowKey;
        }
        char* out = cells.Write(chaser, key);
        *out++ = KEY_SEPARATOR;
        out = cells.Write(escaper, out);
        return {key, static_cast<size_t>(out - key)};
    }

private:
    const BoardIndexTable& board;
    const TextCells cells;
    char key[3 * TextCells::CELL] = {};
    std::string slowKey;
};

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

// The board indices of a path ("<index>,<index>,...", empty parts passed over); false when
// a part is no board index or there is none.
bool ReadPathIndices(const char* cursor, const char* end, int32_t count, std::vector<int32_t>& indices) {
    indices.clear();
    while (cursor != end) {
        if (*cursor == PATH_SEPARATOR) {
            ++cursor;
            continue;
        }
        const auto index = ScanIndex(cursor, end, count);
        if (!index || (cursor != end && *cursor != PATH_SEPARATOR)) return false;
        indices.push_back(*index);
    }
    return !indices.empty();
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
    BestMoveKeys keys(board);
    TextKeyMapFiller<Vec3> filler(map);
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
        filler.InsertOrAssign(keys.Key(*chaser, *escaper), moves.Vector(*move));
        ++result.readEntries;
    });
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
    std::string key;
    PathMapFiller filler(map);
    ForEachEntry(text, [&](std::string_view entry) {
        const char* cursor = entry.data();
        const char* const end = entry.data() + entry.size();
        const auto first = ScanIndex(cursor, end, count);
        const auto second = first && Take(cursor, end, KEY_SEPARATOR) ? ScanIndex(cursor, end, count) : std::nullopt;
        if (!second || !Take(cursor, end, VALUE_SEPARATOR) || !ReadPathIndices(cursor, end, count, indices)) {
            ++result.skippedEntries;
            return;
        }
        // The key is stored in its plain form, which is the text read for any file the writer
        // made; a hand-edited "007:23" still finds its path under "7:23".
        key.clear();
        key.append(board.IndexText(*first)).append(1, KEY_SEPARATOR).append(board.IndexText(*second));
        Vec3* positions = filler.InsertOrAssign(key, indices.size());
        for (const int32_t index : indices) *positions++ = board.Position(index);
        ++result.readEntries;
    });
    filler.Flush();
    LogSkipped(result.skippedEntries, "Path map", resourceName);
    return result;
}

}  // namespace cornered
