// Writing the best-move and path maps as file text, sorted by key.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "escaper/map_file_board.h"
#include "escaper/map_file_format.h"
#include "platform/log.h"

namespace cornered {
namespace {

using namespace map_file;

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

std::string FormatBestMoveMapText(const BestMoveMap& map, std::string_view resourceName, int32_t resolutionFactor) {
    const BoardIndexTable board(resolutionFactor);
    const MoveTable moves;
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
        const auto moveIndex = moves.IndexOf(move);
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
    // Paths are turned into text first; the sorted pass below then only copies text.
    struct Span {
        uint32_t offset = 0;
        uint32_t length = 0;  // 0: no entry
    };
    std::vector<Span> pathOfPair(count * count);
    size_t leftOut = 0;
    // The paths are visited in the order of their positions in memory, so that converting
    // them reads memory front to back rather than jumping to each list in turn.
    struct Path {
        const Vec3* positions = nullptr;
        size_t length = 0;
        size_t pair = 0;
    };
    std::vector<Path> paths;
    paths.reserve(map.size());
    for (const auto& [key, path] : map) {
        const auto indices = ParseKey(key, board.Count());
        // Only the plain form of a key ("7:23", not "007:23") is written, as the reader stores it.
        const bool plain = indices && key.size() == board.IndexText(indices->first).size() + 1 +
                                                        board.IndexText(indices->second).size();
        if (!plain || path.empty()) {
            ++leftOut;
            continue;
        }
        paths.push_back({path.data(), path.size(),
                         static_cast<size_t>(indices->first) * count + static_cast<size_t>(indices->second)});
    }
    std::sort(paths.begin(), paths.end(),
              [](const Path& a, const Path& b) { return std::less<const Vec3*>()(a.positions, b.positions); });
    std::string pathTexts;
    pathTexts.reserve(map.size() * 48);
    for (const Path& path : paths) {
        const size_t offset = pathTexts.size();
        bool writable = true;
        for (size_t i = 0; writable && i < path.length; ++i) {
            const auto index = board.IndexOfPosition(path.positions[i]);
            writable = index.has_value();
            if (!writable) break;
            if (i > 0) pathTexts.push_back(PATH_SEPARATOR);
            pathTexts.append(board.IndexText(*index));
        }
        if (!writable) {
            pathTexts.resize(offset);
            ++leftOut;
            continue;
        }
        pathOfPair[path.pair] = {static_cast<uint32_t>(offset), static_cast<uint32_t>(pathTexts.size() - offset)};
    }
    std::string text;
    text.reserve(pathTexts.size() + map.size() * 10);
    const KeyOrder order(board.IndexTexts());
    for (const int32_t first : order.First()) {
        const Span* const row = pathOfPair.data() + static_cast<size_t>(first) * count;
        for (const int32_t second : order.Second()) {
            const Span span = row[second];
            if (span.length == 0) continue;
            if (!text.empty()) text.push_back(ENTRY_SEPARATOR);
            text.append(board.IndexText(first)).append(1, KEY_SEPARATOR).append(board.IndexText(second));
            text.append(1, VALUE_SEPARATOR).append(pathTexts, span.offset, span.length);
        }
    }
    if (leftOut > 0) {
        Log("Path map " + std::string(resourceName) + ": left out " + std::to_string(leftOut) +
            " entries that are not paths between board positions");
    }
    return text;
}

}  // namespace cornered
