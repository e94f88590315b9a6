#include "escaper/map_file_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/log.h"

namespace cornered {
namespace {

constexpr char ENTRY_SEPARATOR = ' ';
constexpr char KEY_SEPARATOR = ':';
constexpr char VALUE_SEPARATOR = '=';
constexpr char PATH_SEPARATOR = ',';
constexpr int32_t MOVE_COUNT = 5;
// More digits than any board index can have; longer numbers are rejected before they overflow.
constexpr size_t MAX_INDEX_DIGITS = 6;
// No map holds more entries than there are ordered pairs of board positions; a larger
// count in a file comes from repeated or malformed entries and must not size the table.
constexpr size_t MAX_RESERVED_ENTRIES = 529u * 529u;

// The board positions of one grid step by position index, with their position texts and
// index texts, computed once per read or write so that no entry pays for a conversion.
class BoardIndexTable {
public:
    explicit BoardIndexTable(int32_t resolutionFactor) {
        step = resolutionFactor >= 1 ? resolutionFactor : Constants::RESOLUTION_FACTOR;
        rows = (Constants::MAX_X - Constants::MIN_X) / step + 1;
        columns = (Constants::MAX_Z - Constants::MIN_Z) / step + 1;
        const int32_t count = rows * columns;
        positions.reserve(static_cast<size_t>(count));
        positionTexts.reserve(static_cast<size_t>(count));
        indexTexts.reserve(static_cast<size_t>(count));
        for (int32_t index = 0; index < count; ++index) {
            positions.push_back(Utils::GetVectorFromPositionIndex(index, step));
            positionTexts.push_back(Utils::GetString(positions.back()));
            indexTexts.push_back(std::to_string(index));
        }
        indexByText.reserve(positionTexts.size());
        for (int32_t index = 0; index < count; ++index) indexByText.emplace(PositionText(index), index);
    }

    // The text index points into the texts' own storage.
    BoardIndexTable(const BoardIndexTable&) = delete;
    BoardIndexTable& operator=(const BoardIndexTable&) = delete;

    int32_t Count() const { return static_cast<int32_t>(positions.size()); }
    const Vec3& Position(int32_t index) const { return positions[static_cast<size_t>(index)]; }
    const std::string& PositionText(int32_t index) const { return positionTexts[static_cast<size_t>(index)]; }
    const std::string& IndexText(int32_t index) const { return indexTexts[static_cast<size_t>(index)]; }
    const std::vector<std::string>& PositionTexts() const { return positionTexts; }
    const std::vector<std::string>& IndexTexts() const { return indexTexts; }

    // The index of a board position text, or nothing for any other text.
    std::optional<int32_t> IndexOfText(std::string_view text) const {
        const auto found = indexByText.find(text);
        if (found == indexByText.end()) return std::nullopt;
        return found->second;
    }

    // The index of a point that is a board position of this grid step (x and z rounded to
    // whole units on the grid, y ignored as the position index ignores it), or nothing.
    std::optional<int32_t> IndexOfPosition(const Vec3& position) const {
        const int32_t x = Utils::RoundToEven(position.x) - Constants::MIN_X;
        const int32_t z = Utils::RoundToEven(position.z) - Constants::MIN_Z;
        if (x < 0 || z < 0 || x % step != 0 || z % step != 0) return std::nullopt;
        if (x / step >= rows || z / step >= columns) return std::nullopt;
        return (x / step) * columns + z / step;
    }

private:
    int32_t step = Constants::RESOLUTION_FACTOR;
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<Vec3> positions;
    std::vector<std::string> positionTexts;
    std::vector<std::string> indexTexts;
    std::unordered_map<std::string_view, int32_t> indexByText;
};

// Reads a plain decimal number below `limit` at the cursor (digits only: no sign, no blank)
// and moves the cursor past its digits. Nothing when there is no digit, or when the number
// is too long or too large for the board, which also keeps it from overflowing.
std::optional<int32_t> ScanIndex(const char*& cursor, const char* end, int32_t limit) {
    const char* const start = cursor;
    int32_t value = 0;
    while (cursor < end && static_cast<unsigned>(*cursor - '0') <= 9u) {
        if (static_cast<size_t>(cursor - start) == MAX_INDEX_DIGITS) return std::nullopt;
        value = value * 10 + (*cursor - '0');
        ++cursor;
    }
    if (cursor == start || value >= limit) return std::nullopt;
    return value;
}

// Moves the cursor past `separator` when it is the next character.
bool Take(const char*& cursor, const char* end, char separator) {
    if (cursor == end || *cursor != separator) return false;
    ++cursor;
    return true;
}

// A whole text that is one plain decimal number below `limit`.
std::optional<int32_t> ParseIndex(std::string_view text, int32_t limit) {
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    const auto value = ScanIndex(cursor, end, limit);
    if (cursor != end) return std::nullopt;
    return value;
}

struct KeyIndices {
    int32_t first = 0;
    int32_t second = 0;
};

// "<index>:<index>" with both indices on the board.
std::optional<KeyIndices> ParseKey(std::string_view key, int32_t limit) {
    const size_t colon = key.find(KEY_SEPARATOR);
    if (colon == std::string_view::npos) return std::nullopt;
    const auto first = ParseIndex(key.substr(0, colon), limit);
    const auto second = ParseIndex(key.substr(colon + 1), limit);
    if (!first || !second) return std::nullopt;
    return KeyIndices{*first, *second};
}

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

// The move index of a move vector: the index of the move with the same position text, that is
// with the same rounded x, tenths of y and rounded z.
std::optional<int32_t> MoveIndexOf(const Vec3& move, const std::array<Vec3, MOVE_COUNT>& moves) {
    const int32_t x = Utils::RoundToEven(move.x);
    const int32_t y = Utils::RoundToEven(move.y * 10.0f);
    const int32_t z = Utils::RoundToEven(move.z);
    for (int32_t index = 0; index < MOVE_COUNT; ++index) {
        const Vec3& candidate = moves[static_cast<size_t>(index)];
        if (Utils::RoundToEven(candidate.x) == x && Utils::RoundToEven(candidate.y * 10.0f) == y &&
            Utils::RoundToEven(candidate.z) == z) {
            return index;
        }
    }
    return std::nullopt;
}

std::array<Vec3, MOVE_COUNT> MovesByIndex() {
    std::array<Vec3, MOVE_COUNT> moves;
    for (int32_t index = 0; index < MOVE_COUNT; ++index) {
        moves[static_cast<size_t>(index)] = Utils::GetVector3(Utils::GetMoveFromMoveIndex(index));
    }
    return moves;
}

// Keys "<a>:<b>" joined from two texts of one table, in the order std::string's < gives them:
// by "<a>:" first (no such text is a prefix of another, since ":" ends it and appears in no
// text), then by "<b>" alone. Writing the cells of a dense pair table in this order gives the
// sorted file without sorting the keys themselves.
class KeyOrder {
public:
    explicit KeyOrder(const std::vector<std::string>& texts) {
        std::vector<std::string> withColon;
        withColon.reserve(texts.size());
        for (const std::string& text : texts) withColon.push_back(text + KEY_SEPARATOR);
        first = SortedIndices(withColon);
        second = SortedIndices(texts);
    }

    const std::vector<int32_t>& First() const { return first; }
    const std::vector<int32_t>& Second() const { return second; }

private:
    static std::vector<int32_t> SortedIndices(const std::vector<std::string>& texts) {
        std::vector<int32_t> indices(texts.size());
        for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int32_t>(i);
        std::sort(indices.begin(), indices.end(), [&](int32_t a, int32_t b) {
            return texts[static_cast<size_t>(a)] < texts[static_cast<size_t>(b)];
        });
        return indices;
    }

    std::vector<int32_t> first;
    std::vector<int32_t> second;
};

}  // namespace

MapFileReadResult ReadBestMoveMapText(std::string_view text, std::string_view resourceName,
                                      int32_t resolutionFactor, BestMoveMap& map) {
    MapFileReadResult result;
    text = WithoutFinalLineEnd(text);
    if (text.empty()) return result;
    const BoardIndexTable board(resolutionFactor);
    const std::array<Vec3, MOVE_COUNT> moves = MovesByIndex();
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
        map.insert_or_assign(key, moves[static_cast<size_t>(entry.move)]);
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

std::string FormatBestMoveMapText(const BestMoveMap& map, std::string_view resourceName, int32_t resolutionFactor) {
    const BoardIndexTable board(resolutionFactor);
    const std::array<Vec3, MOVE_COUNT> moves = MovesByIndex();
    const auto count = static_cast<size_t>(board.Count());
    constexpr int8_t NO_ENTRY = -1;
    std::vector<int8_t> moveOfPair(count * count, NO_ENTRY);
    size_t leftOut = 0;
    for (const auto& [key, move] : map) {
        const size_t colon = key.find(KEY_SEPARATOR);
        std::optional<int32_t> chaser;
        std::optional<int32_t> escaper;
        if (colon != std::string::npos) {
            chaser = board.IndexOfText(std::string_view(key).substr(0, colon));
            escaper = board.IndexOfText(std::string_view(key).substr(colon + 1));
        }
        const auto moveIndex = MoveIndexOf(move, moves);
        if (!chaser || !escaper || !moveIndex) {
            ++leftOut;
            continue;
        }
        moveOfPair[static_cast<size_t>(*chaser) * count + static_cast<size_t>(*escaper)] = static_cast<int8_t>(*moveIndex);
    }
    std::string text;
    text.reserve(map.size() * 12);
    const KeyOrder order(board.PositionTexts());
    for (const int32_t chaser : order.First()) {
        const int8_t* const row = moveOfPair.data() + static_cast<size_t>(chaser) * count;
        for (const int32_t escaper : order.Second()) {
            const int8_t moveIndex = row[escaper];
            if (moveIndex == NO_ENTRY) continue;
            if (!text.empty()) text.push_back(ENTRY_SEPARATOR);
            text.append(board.IndexText(chaser)).append(1, KEY_SEPARATOR).append(board.IndexText(escaper));
            text.append(1, VALUE_SEPARATOR).append(1, static_cast<char>('0' + moveIndex));
        }
    }
    if (leftOut > 0) {
        Log("Best-move map " + std::string(resourceName) + ": left out " + std::to_string(leftOut) +
            " entries that are not board positions and moves");
    }
    return text;
}

std::string FormatPathMapText(const PathMap& map, std::string_view resourceName, int32_t resolutionFactor) {
    const BoardIndexTable board(resolutionFactor);
    const auto count = static_cast<size_t>(board.Count());
    std::vector<const std::vector<Vec3>*> pathOfPair(count * count, nullptr);
    size_t leftOut = 0;
    for (const auto& [key, path] : map) {
        const auto indices = ParseKey(key, board.Count());
        // Only the plain form of a key ("7:23", not "007:23") is written, as the reader stores it.
        const bool plain = indices && key.size() == board.IndexText(indices->first).size() + 1 +
                                                        board.IndexText(indices->second).size();
        if (!plain || path.empty()) {
            ++leftOut;
            continue;
        }
        pathOfPair[static_cast<size_t>(indices->first) * count + static_cast<size_t>(indices->second)] = &path;
    }
    std::string text;
    text.reserve(map.size() * 64);
    std::string pathText;
    const KeyOrder order(board.IndexTexts());
    for (const int32_t first : order.First()) {
        const std::vector<Vec3>* const* const row = pathOfPair.data() + static_cast<size_t>(first) * count;
        for (const int32_t second : order.Second()) {
            const std::vector<Vec3>* const path = row[second];
            if (path == nullptr) continue;
            pathText.clear();
            bool writable = true;
            for (const Vec3& position : *path) {
                const auto index = board.IndexOfPosition(position);
                if (!index) {
                    writable = false;
                    break;
                }
                if (!pathText.empty()) pathText.push_back(PATH_SEPARATOR);
                pathText.append(board.IndexText(*index));
            }
            if (!writable) {
                ++leftOut;
                continue;
            }
            if (!text.empty()) text.push_back(ENTRY_SEPARATOR);
            text.append(board.IndexText(first)).append(1, KEY_SEPARATOR).append(board.IndexText(second));
            text.append(1, VALUE_SEPARATOR).append(pathText);
        }
    }
    if (leftOut > 0) {
        Log("Path map " + std::string(resourceName) + ": left out " + std::to_string(leftOut) +
            " entries that are not paths between board positions");
    }
    return text;
}

}  // namespace cornered
