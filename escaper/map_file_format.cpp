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

// A plain decimal number below `limit`: digits only, no sign, no blank. Anything else,
// including a number too long to hold, gives nothing.
std::optional<int32_t> ParseIndex(std::string_view text, int32_t limit) {
    if (text.empty() || text.size() > MAX_INDEX_DIGITS) return std::nullopt;
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value >= limit) return std::nullopt;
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

// Splits "<key>=<value>" at the first "=".
bool SplitEntry(std::string_view entry, std::string_view& key, std::string_view& value) {
    const size_t equal = entry.find(VALUE_SEPARATOR);
    if (equal == std::string_view::npos) return false;
    key = entry.substr(0, equal);
    value = entry.substr(equal + 1);
    return true;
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
    map.reserve(map.size() + ReservationFor(text));
    std::string key;
    ForEachEntry(text, [&](std::string_view entry) {
        std::string_view keyPart;
        std::string_view movePart;
        std::optional<KeyIndices> indices;
        std::optional<int32_t> moveIndex;
        if (SplitEntry(entry, keyPart, movePart)) {
            indices = ParseKey(keyPart, board.Count());
            moveIndex = ParseIndex(movePart, MOVE_COUNT);
        }
        if (!indices || !moveIndex) {
            ++result.skippedEntries;
            return;
        }
        const std::string& chaserText = board.PositionText(indices->first);
        const std::string& escaperText = board.PositionText(indices->second);
        key.clear();
        key.reserve(chaserText.size() + 1 + escaperText.size());
        key.append(chaserText).append(1, KEY_SEPARATOR).append(escaperText);
        map.insert_or_assign(key, moves[static_cast<size_t>(*moveIndex)]);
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
    std::string key;
    std::vector<Vec3> path;
    ForEachEntry(text, [&](std::string_view entry) {
        std::string_view keyPart;
        std::string_view pathPart;
        std::optional<KeyIndices> indices;
        if (SplitEntry(entry, keyPart, pathPart)) indices = ParseKey(keyPart, board.Count());
        bool readable = indices.has_value();
        path.clear();
        if (readable) {
            const size_t parts = static_cast<size_t>(std::count(pathPart.begin(), pathPart.end(), PATH_SEPARATOR)) + 1;
            path.reserve(std::min(parts, static_cast<size_t>(board.Count())));
            while (readable) {
                const size_t comma = pathPart.find(PATH_SEPARATOR);
                const std::string_view part = pathPart.substr(0, comma);
                if (!part.empty()) {
                    const auto index = ParseIndex(part, board.Count());
                    readable = index.has_value();
                    if (readable) path.push_back(board.Position(*index));
                }
                if (comma == std::string_view::npos) break;
                pathPart.remove_prefix(comma + 1);
            }
            readable = readable && !path.empty();
        }
        if (!readable) {
            ++result.skippedEntries;
            return;
        }
        // The key is stored in its plain form, which is the text read for any file the
        // writer made; a hand-edited "007:23" still finds its path under "7:23".
        key.clear();
        key.append(board.IndexText(indices->first)).append(1, KEY_SEPARATOR).append(board.IndexText(indices->second));
        map.insert_or_assign(key, std::move(path));
        ++result.readEntries;
    });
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
