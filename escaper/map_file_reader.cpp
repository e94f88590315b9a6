// Reading the best-move and path map files into the maps, checking each entry against the
// board.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "escaper/map_file_board.h"
#include "escaper/map_file_format.h"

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

// The entry that starts at `start`, up to the next blank, shortened for a log line.
std::string Quoted(const char* start, const char* end) {
    constexpr size_t MOST = 40;
    const void* blank = std::memchr(start, ENTRY_SEPARATOR, static_cast<size_t>(end - start));
    const auto length = static_cast<size_t>((blank != nullptr ? static_cast<const char*>(blank) : end) - start);
    const std::string shown(start, std::min(length, MOST));
    return "\"" + shown + (length > MOST ? "...\"" : "\"");
}

std::string EntryProblem(size_t number, const char* start, const char* end, const std::string& problem) {
    return "entry " + std::to_string(number) + " " + Quoted(start, end) + " " + problem;
}

// Counts the entries of one text as they are read.
class EntryCount {
public:
    void Add() { ++entries; }
    size_t Next() const { return entries + 1; }
    size_t Entries() const { return entries; }

    // The damage of a text whose entries are read up to `cursor`, or nothing: every entry of
    // a whole text reads, and a blank is followed by one (none ends the text).
    std::optional<std::string> EndProblem(const char* cursor, const char* end, bool afterBlank) const {
        if (cursor == end && !afterBlank) return std::nullopt;
        return EntryProblem(Next(), cursor, end, "cannot be read");
    }

private:
    size_t entries = 0;
};

struct PathIndices {
    size_t length = 0;
    bool stepsOverFree = true;  // every position free, and one move from the one before
};

// The board indices of a path ("<index>,<index>,...", empty parts passed over) into
// `indices`, which it sizes as needed, and whether they step over free positions; nothing
// when a part is no board index or there is none.
std::optional<PathIndices> ReadPathIndices(const char* cursor, const char* end, int32_t count, const FreeBoard& free,
                                           std::vector<int32_t>& indices) {
    // Each index takes a digit, and all but the last a ",".
    const size_t most = static_cast<size_t>(end - cursor) / 2 + 1;
    if (indices.size() < most) indices.resize(most);
    int32_t* const first = indices.data();
    int32_t* out = first;
    bool stepsOverFree = true;
    while (cursor != end) {
        if (*cursor == PATH_SEPARATOR) {
            ++cursor;
            continue;
        }
        const auto index = ScanIndex(cursor, end, count);
        if (!index) return std::nullopt;
        // Checked as the indices are read, while the scanning waits on its own work.
        stepsOverFree &= out == first ? free.IsFree(*index) : free.IsStep(out[-1], *index);
        *out++ = *index;
        if (cursor != end && !Take(cursor, end, PATH_SEPARATOR)) return std::nullopt;
    }
    if (out == first) return std::nullopt;
    return PathIndices{static_cast<size_t>(out - first), stepsOverFree};
}

// What is wrong with a path read under the key first:second, or nothing.
const char* PathProblem(const int32_t* indices, const PathIndices& path, int32_t first, int32_t second,
                        const BoardIndexTable& table, const FreeBoard& free, float closenessDistance) {
    // The search never stores a path to the position it starts from, nor one of a single position.
    if (first == second || path.length < 2 || indices[0] != first ||
        !(Utils::GetDistance(table.Position(indices[path.length - 1]), table.Position(second)) < closenessDistance)) {
        return "has a path that does not run between the positions of its key";
    }
    if (path.stepsOverFree) return nullptr;
    for (size_t i = 0; i < path.length; ++i) {
        if (!free.IsFree(indices[i])) return "has a path over a position that is not free";
    }
    return "has a path with a step that is not one move";
}

}  // namespace

MapFileReadResult ReadBestMoveMapText(std::string_view text, int32_t resolutionFactor, const MapBoard& mapBoard,
                                      BestMoveMap& map) {
    MapFileReadResult result;
    text = WithoutFinalLineEnd(text);
    const BoardIndexTable board(resolutionFactor);
    const FreeBoard free(board, mapBoard.freePositions);
    const MoveTable moves;
    EntryCount entries;
    map.reserve(map.size() + ReservationFor(text));
    const int32_t count = board.Count();
    const std::vector<std::string> chaserParts = WithKeySeparator(board.PositionTexts());
    TextKeyMapFiller<Vec3> filler(map);
    auto damaged = [&](std::string problem) {
        filler.Flush();
        map.clear();
        result.damage = std::move(problem);
        return result;
    };
    // An entry is read where it starts; none of its parts can hold a blank, so a readable
    // entry ends at the next blank. A repeated key keeps the last value read.
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    bool afterBlank = false;
    while (cursor != end) {
        const char* const start = cursor;
        const auto chaser = ScanIndex(cursor, end, count);
        const auto escaper = chaser && Take(cursor, end, KEY_SEPARATOR) ? ScanIndex(cursor, end, count) : std::nullopt;
        const auto move =
            escaper && Take(cursor, end, VALUE_SEPARATOR) ? ScanIndex(cursor, end, MOVE_COUNT) : std::nullopt;
        if (!move || (cursor != end && *cursor != ENTRY_SEPARATOR)) {
            cursor = start;
            break;
        }
        if (!free.IsFree(*chaser) || !free.AllowsMove(*escaper, *move)) {
            return damaged(EntryProblem(entries.Next(), start, end, "is not a move between free positions"));
        }
        filler.InsertOrAssign(chaserParts[static_cast<size_t>(*chaser)], board.PositionText(*escaper),
                              moves.Vector(*move));
        entries.Add();
        afterBlank = Take(cursor, end, ENTRY_SEPARATOR);
    }
    filler.Flush();
    if (auto problem = entries.EndProblem(cursor, end, afterBlank)) return damaged(std::move(*problem));
    result.readEntries = entries.Entries();
    return result;
}

MapFileReadResult ReadPathMapText(std::string_view text, const MapBoard& mapBoard, PathMap& map) {
    MapFileReadResult result;
    text = WithoutFinalLineEnd(text);
    const BoardIndexTable board(Constants::RESOLUTION_FACTOR);
    const FreeBoard free(board, mapBoard.freePositions);
    EntryCount entries;
    map.reserve(map.size() + ReservationFor(text));
    const int32_t count = board.Count();
    std::vector<int32_t> indices;
    const std::vector<std::string> firstParts = WithKeySeparator(board.IndexTexts());
    PathMapFiller filler(map);
    auto damaged = [&](std::string problem) {
        filler.Flush();
        map.clear();
        result.damage = std::move(problem);
        return result;
    };
    // The map's numbers of the board positions, as they are first met.
    constexpr int32_t UNNUMBERED = -1;
    std::vector<int32_t> numberOfIndex(static_cast<size_t>(count), UNNUMBERED);
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    bool afterBlank = false;
    while (cursor != end) {
        const char* const start = cursor;
        const void* found = std::memchr(cursor, ENTRY_SEPARATOR, static_cast<size_t>(end - cursor));
        const char* const entryEnd = found != nullptr ? static_cast<const char*>(found) : end;
        const auto first = ScanIndex(cursor, entryEnd, count);
        const auto second =
            first && Take(cursor, entryEnd, KEY_SEPARATOR) ? ScanIndex(cursor, entryEnd, count) : std::nullopt;
        const auto path = second && Take(cursor, entryEnd, VALUE_SEPARATOR)
                              ? ReadPathIndices(cursor, entryEnd, count, free, indices)
                              : std::nullopt;
        if (!path) {
            cursor = start;
            break;
        }
        if (const char* problem =
                PathProblem(indices.data(), *path, *first, *second, board, free, mapBoard.closenessDistance)) {
            return damaged(EntryProblem(entries.Next(), start, end, problem));
        }
        // The key is stored in its plain form, which is the text read for any file the writer
        // made; a hand-edited "007:23" still finds its path under "7:23".
        PathMap::PositionNumber* const numbers =
            filler.InsertOrAssign(firstParts[static_cast<size_t>(*first)], board.IndexText(*second), path->length);
        for (size_t i = 0; i < path->length; ++i) {
            int32_t& number = numberOfIndex[static_cast<size_t>(indices[i])];
            if (number == UNNUMBERED) number = filler.NumberOf(board.Position(indices[i]));
            numbers[i] = static_cast<PathMap::PositionNumber>(number);
        }
        entries.Add();
        afterBlank = entryEnd != end;
        cursor = afterBlank ? entryEnd + 1 : end;
    }
    filler.Flush();
    if (auto problem = entries.EndProblem(cursor, end, afterBlank)) return damaged(std::move(*problem));
    result.readEntries = entries.Entries();
    return result;
}

}  // namespace cornered
